// The program killed with changes that are not saved. The real program runs
// on a virtual desktop of its own (Xvfb with the openbox window manager) with
// data and settings folders of the test's own, takes real key presses
// (XTest, through xdotool) and is killed with SIGKILL three seconds later.
// A window of this process then finds the copy it left, asks, and recovered
// shows every value of the state and every control as a window here shows
// them after the same key presses.
#include "QuelmarDocument.h"
#include "QuelmarRecovery.h"
#include "QuelmarTestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace QuelmarTest;

namespace {

// The keys that change the estimate: to the time slider and three steps
// down, to the scope slider and a page down, to the low FTE edit, a new low
// end and on. The second program's keys change other values.
const QStringList kKeys = {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Down"), QStringLiteral("Down"),
                           QStringLiteral("Down"), QStringLiteral("Tab"), QStringLiteral("Next"), QStringLiteral("Tab"),
                           QStringLiteral("2"), QStringLiteral("period"), QStringLiteral("5"), QStringLiteral("Tab")};
const QStringList kOtherKeys = {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Down"),
                                QStringLiteral("Tab"), QStringLiteral("Next"), QStringLiteral("Next"),
                                QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("4"),
                                QStringLiteral("0"), QStringLiteral("Tab")};

// The same keys pressed in a window of this process, where the focus is.
void Press(const QStringList &keys)
{
    static const QHash<QString, Qt::Key> kCodes = {{QStringLiteral("Tab"), Qt::Key_Tab}, {QStringLiteral("Up"), Qt::Key_Up}, {QStringLiteral("Down"), Qt::Key_Down}, {QStringLiteral("Prior"), Qt::Key_PageUp}, {QStringLiteral("Next"), Qt::Key_PageDown}, {QStringLiteral("period"), Qt::Key_Period}};
    for (const QString &key : keys) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        if (kCodes.contains(key))
            QTest::keyClick(focus, kCodes.value(key), Qt::NoModifier);
        else
            QTest::keyClicks(focus, key);
    }
}

QStringList Copies()
{
    return QDir(Quelmar::RecoveryFolder()).entryList({QStringLiteral("*.quelmar")}, QDir::Files);
}

// Runs a tool to its end; its standard output, trimmed.
QString Run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

// Xvfb on a free display, with openbox, which activates each new window as a
// desktop does.
class TDesktop {
public:
    explicit TDesktop(const QString &scratch)
    {
        const QString displayFile = scratch + QStringLiteral("/display");
        m_xvfb.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>\"$0\""), displayFile});
        for (int i = 0; i < 200 && QFileInfo(displayFile).size() == 0; ++i)
            QTest::qWait(50);
        QFile number(displayFile);
        if (!number.open(QIODevice::ReadOnly))
            return;
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), u':' + QString::fromLatin1(number.readAll().trimmed()));
        const QString ready = scratch + QStringLiteral("/wm-ready");
        m_wm.setProcessEnvironment(environment);
        m_wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
        for (int i = 0; i < 200 && !QFileInfo::exists(ready); ++i)
            QTest::qWait(50);
        m_ready = QFileInfo::exists(ready);
    }
    ~TDesktop()
    {
        for (QProcess *process : {&m_wm, &m_xvfb}) {
            process->terminate();
            process->waitForFinished(10000);
        }
    }
    bool ready() const { return m_ready; }

    QProcessEnvironment environment;

private:
    QProcess m_xvfb;
    QProcess m_wm;
    bool m_ready = false;
};

} // namespace

class TestKilled : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void killed_data();
    void killed();

private:
    // Starts the real program on the desktop, with a file or none, and waits
    // until its window is active.
    std::unique_ptr<QProcess> start(const QStringList &arguments);
    // Presses the keys in the active window, as a user does.
    bool press(const QStringList &keys);

    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<TDesktop> m_desktop;
    QProcessEnvironment m_environment;
};

void TestKilled::initTestCase()
{
    Quelmar::InitApplication();
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
    m_desktop = std::make_unique<TDesktop>(m_home.path());
    QVERIFY2(m_desktop->ready(), "Xvfb with openbox did not start");
}

void TestKilled::init()
{
    m_data = std::make_unique<QTemporaryDir>(m_home.filePath(QStringLiteral("data-XXXXXX")));
    QVERIFY(m_data->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data->path()));
    m_environment = m_desktop->environment;
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        m_environment.insert(QString::fromLatin1(name), QString::fromLocal8Bit(qgetenv(name)));
    // The locale of the windows here.
    m_environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
}

std::unique_ptr<QProcess> TestKilled::start(const QStringList &arguments)
{
    auto program = std::make_unique<QProcess>();
    program->setProcessEnvironment(m_environment);
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QStringLiteral(QUELMAR_PROGRAM), arguments);
    if (!program->waitForStarted(30000))
        return {};
    const QString pid = QString::number(program->processId());
    for (int i = 0; i < 600; ++i) {
        if (Run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("getwindowpid")}, m_environment) == pid)
            return program;
        QTest::qWait(50);
    }
    return {};
}

bool TestKilled::press(const QStringList &keys)
{
    QProcess xdotool;
    xdotool.setProcessEnvironment(m_environment);
    xdotool.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")} + keys);
    return xdotool.waitForFinished(30000) && xdotool.exitCode() == 0;
}

void TestKilled::killed_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<bool>("twoPrograms");
    QTest::newRow("without a file") << false << false;
    QTest::newRow("with a file") << true << false;
    QTest::newRow("two programs, each its own copy") << false << true;
}

void TestKilled::killed()
{
    QFETCH(bool, withFile);
    QFETCH(bool, twoPrograms);
    const std::int64_t today = Quelmar::FromQDate(QDate::currentDate());
    QString file;
    if (withFile) {
        file = m_data->filePath(QStringLiteral("plan.quelmar"));
        TProgram saving(today);
        saving.move(saving.main->QualityTB, 20);
        QVERIFY(saving.main->Document().SaveTo(file));
    }
    const QStringList arguments = withFile ? QStringList{file} : QStringList{};

    std::unique_ptr<QProcess> first = start(arguments);
    QVERIFY2(first, "the program's window did not become active");
    // A start without a copy is as ever: no question, nothing written.
    QTest::qWait(300);
    const QString active = Run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")}, m_environment);
    QVERIFY2(active.endsWith(QStringLiteral("Quelmar Basic - Project Management Estimation and Simulation Tool")), qPrintable(active));
    QVERIFY(!QFileInfo::exists(Quelmar::RecoveryFolder()));
    QVERIFY(press(kKeys));
    std::unique_ptr<QProcess> second;
    if (twoPrograms) {
        second = start(arguments);
        QVERIFY2(second, "the second program's window did not become active");
        QVERIFY(press(kOtherKeys));
    }
    QTest::qWait(3000);
    QCOMPARE(Copies().size(), twoPrograms ? 2 : 1);
    for (QProcess *program : {first.get(), second.get()}) {
        if (program) {
            program->kill();
            QVERIFY(program->waitForFinished(10000));
            QCOMPARE(program->exitStatus(), QProcess::CrashExit);
        }
    }

    if (!twoPrograms && !withFile) {
        // A new start of the real program asks.
        std::unique_ptr<QProcess> again = std::make_unique<QProcess>();
        again->setProcessEnvironment(m_environment);
        again->start(QStringLiteral(QUELMAR_PROGRAM), {});
        const QString box = Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^QuelmarBasic$")},
                                m_environment);
        QVERIFY2(!box.isEmpty(), "the program did not ask at start-up");
        again->kill();
        QVERIFY(again->waitForFinished(10000));
    }

    // The windows here with the same keys pressed, and the recovered ones.
    TBoxCloser closer;
    closer.answerText = QStringLiteral("Recover");
    const auto expected = [&](const QStringList &keys) {
        auto p = std::make_unique<TProgram>(today);
        if (withFile)
            p->main->Document().OpenFile(file);
        Press(keys);
        return p;
    };
    const auto recovered = [&] {
        auto p = std::make_unique<TProgram>(today);
        p->main->Document().OfferRecovery();
        return p;
    };
    std::unique_ptr<TProgram> firstExpected = expected(kKeys);
    QVERIFY(firstExpected->main->Document().IsModified());
    if (!twoPrograms) {
        std::unique_ptr<TProgram> back = recovered();
        QCOMPARE(closer.seen.size(), 1);
        QCOMPARE(FirstDifference(Picture(*firstExpected->main), Picture(*back->main)), QString());
        QCOMPARE(back->main->Document().FilePath(), file);
        return;
    }
    // The newest copy first, then the other, each in a window of its own.
    std::unique_ptr<TProgram> secondExpected = expected(kOtherKeys);
    QVERIFY(secondExpected->main->Document().IsModified());
    std::unique_ptr<TProgram> newest = recovered();
    std::unique_ptr<TProgram> older = recovered();
    QCOMPARE(closer.seen.size(), 2);
    QCOMPARE(FirstDifference(Picture(*secondExpected->main), Picture(*newest->main)), QString());
    QCOMPARE(FirstDifference(Picture(*firstExpected->main), Picture(*older->main)), QString());
    QVERIFY(!recovered()->main->Document().IsModified());
    QCOMPARE(closer.seen.size(), 2);
}

QTEST_MAIN(TestKilled)
#include "tst_killed.moc"
