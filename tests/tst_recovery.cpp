// The recovery copy of unsaved changes, through the real windows: written by
// a timer after a change, removed on save, discard and a clean close, one per
// window, offered at start-up once its window no longer runs, damaged copies
// set aside, and a data folder that cannot be written. Each test has a data
// folder of its own; the user's folders are never touched.
#include "QuelmarDocument.h"
#include "QuelmarRecovery.h"
#include "QuelmarTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace QuelmarTest;

namespace {

const QString kCaption = QStringLiteral("Quelmar Basic - Project Management Estimation and Simulation Tool");
// Within two seconds of a change, on a machine shared with other work.
constexpr int kWithinMs = 2000;

TQuelmarDocument &Doc(const TProgram &p)
{
    return p.main->Document();
}

// The copies in the folder, by name.
QStringList Copies()
{
    return QDir(Quelmar::RecoveryFolder()).entryList({QStringLiteral("*.quelmar")}, QDir::Files | QDir::Hidden);
}

QString OnlyCopy()
{
    const QStringList copies = Copies();
    return copies.size() == 1 ? QDir(Quelmar::RecoveryFolder()).filePath(copies.constFirst()) : QString();
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// When a file was last replaced, to the nanosecond, and which file it is:
// QSaveFile puts a new file in place at every write.
QString WriteMark(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QStringLiteral("%1 %2.%3").arg(info.st_ino).arg(info.st_mtim.tv_sec).arg(info.st_mtim.tv_nsec);
}

// Leaves the privileges of root for those of nobody while it lives, so that
// the permissions of a folder hold for the test as for a user.
class TAsNobody {
public:
    TAsNobody() : m_wasRoot(::geteuid() == 0)
    {
        if (m_wasRoot && ::seteuid(65534) != 0)
            qFatal("cannot leave root's privileges");
    }
    ~TAsNobody()
    {
        if (m_wasRoot && ::seteuid(0) != 0)
            qFatal("cannot take root's privileges back");
    }
    TAsNobody(const TAsNobody &) = delete;
    TAsNobody &operator=(const TAsNobody &) = delete;

private:
    bool m_wasRoot;
};

// A file's permissions, as ls shows them in octal.
int Mode(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// The process's umask, set for a scope.
class TUmask {
public:
    explicit TUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~TUmask() { ::umask(m_old); }
    TUmask(const TUmask &) = delete;
    TUmask &operator=(const TUmask &) = delete;

private:
    mode_t m_old;
};

// A copy of a window that no longer runs, with unsaved changes.
Quelmar::TRecoveryCopy LostCopy(const QString &file = {})
{
    TProgram lost;
    lost.move(lost.main->ScopeTB, 20);
    return {lost.main->Capture(), file, {}, QDateTime(QDate(2024, 3, 1), QTime(14, 5, 30)), {}};
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void copyFollowsChanges_data();
    void copyFollowsChanges();
    void eventOnlyMarks();
    void twoWindows();
    void offered_data();
    void offered();
    void damagedCopy_data();
    void damagedCopy();
    void disagreeingCopy_data();
    void disagreeingCopy();
    void readOnlyDataFolder();
    void ownerOnly_data();
    void ownerOnly();
    void linkInTheFolder();
    void ownCopyReplacedByALink();
    void copyThatStays_data();
    void copyThatStays();
    void writesInTurn();
    void questionQuotesTheName();

private:
    QString path(const QString &name) const { return m_files->filePath(name); }
    // A copy as a window that no longer runs left it: no lock beside it.
    static void LeaveCopy(const QString &name, const Quelmar::TRecoveryCopy &copy,
                          Quelmar::TFigureCheck figures = Quelmar::TFigureCheck::Derived);

    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QTemporaryDir> m_files;
};

void TestRecovery::initTestCase()
{
    // Not Qt's test mode: the folders as the program finds them, in a home
    // of the test's own.
    Quelmar::InitApplication();
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
}

void TestRecovery::init()
{
    m_data = std::make_unique<QTemporaryDir>(m_home.filePath(QStringLiteral("data-XXXXXX")));
    m_files = std::make_unique<QTemporaryDir>(m_home.filePath(QStringLiteral("files-XXXXXX")));
    QVERIFY(m_data->isValid() && m_files->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data->path()));
    QCOMPARE(Quelmar::RecoveryFolder(), m_data->filePath(QStringLiteral("QuelmarBasic/recovery")));
}

void TestRecovery::LeaveCopy(const QString &name, const Quelmar::TRecoveryCopy &copy, Quelmar::TFigureCheck figures)
{
    QVERIFY(QDir().mkpath(Quelmar::RecoveryFolder()));
    Quelmar::WriteRecoveryCopy(QDir(Quelmar::RecoveryFolder()).filePath(name), copy, figures);
}

void TestRecovery::copyFollowsChanges_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<QString>("end");
    for (const bool withFile : {false, true}) {
        for (const char *end : {"saved", "discarded on close", "changed back", "another file opened"})
            QTest::addRow("%s, %s", withFile ? "file" : "no file", end) << withFile << QString::fromLatin1(end);
    }
}

// A copy within two seconds of a change, with the estimate, its file and the
// time; rewritten after the next change; gone as the changes are.
void TestRecovery::copyFollowsChanges()
{
    QFETCH(bool, withFile);
    QFETCH(QString, end);
    const QString other = path(QStringLiteral("other.quelmar"));
    {
        TProgram o;
        QVERIFY(Doc(o).SaveTo(other));
    }
    TBoxCloser closer;
    closer.answer = QMessageBox::Discard;
    TProgram p;
    TQuelmarMainFm &fm = *p.main;
    const QString file = withFile ? path(QStringLiteral("plan.quelmar")) : QString();
    if (withFile)
        QVERIFY(Doc(p).SaveTo(file));
    const float startScope = fm.ScopeTB->Value();
    QTest::qWait(TQuelmarDocument::kRecoveryDelayMs + 200);
    QVERIFY(Copies().isEmpty()); // nothing to keep

    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    p.move(fm.ScopeTB, 30);
    QCoreApplication::processEvents();
    QVERIFY(Copies().isEmpty()); // the move only marks the estimate
    QTRY_COMPARE_WITH_TIMEOUT(Copies().size(), 1, kWithinMs);
    const QString copyPath = OnlyCopy();
    QVERIFY(QFileInfo::exists(copyPath + QStringLiteral(".lock")));
    Quelmar::TRecoveryCopy copy = Quelmar::ReadRecoveryCopy(copyPath);
    QVERIFY(Quelmar::SameEstimate(copy.estimate, fm.Capture()));
    QCOMPARE(copy.file, file);
    QCOMPARE(copy.fileStamp, withFile ? Quelmar::FileStampOf(file) : Quelmar::TFileStamp());
    QVERIFY(copy.written >= before && copy.written <= QDateTime::currentDateTimeUtc());
    // The copy opens as an estimate too.
    QVERIFY(Quelmar::SameEstimate(Quelmar::ReadEstimateFile(copyPath), fm.Capture()));
    // Its window runs: no start takes it.
    QVERIFY(!Quelmar::TRecoveryFile::TakeLeftCopy(Quelmar::RecoveryFolder()));

    p.move(fm.ScopeTB, 40);
    QTRY_VERIFY_WITH_TIMEOUT(Quelmar::SameEstimate(Quelmar::ReadRecoveryCopy(copyPath).estimate, fm.Capture()), kWithinMs);

    if (end == QLatin1String("saved")) {
        closer.fileToChoose = path(QStringLiteral("saved.quelmar"));
        QTest::keySequence(&fm, QKeySequence::Save);
        QVERIFY(!Doc(p).IsModified());
    } else if (end == QLatin1String("discarded on close")) {
        QVERIFY(fm.close());
        QCOMPARE(closer.seen.size(), 1);
    } else if (end == QLatin1String("changed back")) {
        p.move(fm.ScopeTB, startScope);
        QTRY_VERIFY(!fm.isWindowModified());
    } else {
        QVERIFY(Doc(p).Open(other));
        QCOMPARE(closer.seen.size(), 1);
    }
    QTRY_VERIFY(Copies().isEmpty());
    QVERIFY(!QFileInfo::exists(copyPath + QStringLiteral(".lock")));
    // And it does not come back.
    QTest::qWait(TQuelmarDocument::kRecoveryDelayMs + 200);
    QVERIFY(Copies().isEmpty());
}

// A drag of two and a half seconds: the copy is written about once a second,
// by the timer, on a thread of its own; the move only marks the estimate.
void TestRecovery::eventOnlyMarks()
{
    TProgram p;
    TQuelmarMainFm &fm = *p.main;
    p.move(fm.ScopeTB, 50);
    QTRY_COMPARE_WITH_TIMEOUT(Copies().size(), 1, kWithinMs);
    const QString copyPath = OnlyCopy();

    QStringList marks{WriteMark(copyPath)};
    QElapsedTimer drag;
    drag.start();
    DragThumb(fm.ScopeTB, QList<int>(100, 1), [&] {
        QTest::qWait(25);
        if (const QString mark = WriteMark(copyPath); mark != marks.last())
            marks << mark;
    });
    const qint64 ms = drag.elapsed();
    const qsizetype writes = marks.size() - 1;
    QVERIFY2(writes >= ms / (2 * TQuelmarDocument::kRecoveryDelayMs) && writes <= ms / TQuelmarDocument::kRecoveryDelayMs + 1,
             qPrintable(QStringLiteral("%1 writes in a drag of %2 ms").arg(writes).arg(ms)));
    QTRY_VERIFY_WITH_TIMEOUT(Quelmar::SameEstimate(Quelmar::ReadRecoveryCopy(copyPath).estimate, fm.Capture()), kWithinMs);
}

// Each window its own copy and lock; a start while both run offers neither.
void TestRecovery::twoWindows()
{
    TBoxCloser closer;
    closer.answer = QMessageBox::Discard;
    TProgram a;
    TProgram b;
    a.move(a.main->ScopeTB, 30);
    b.move(b.main->QualityTB, 20);
    QTRY_COMPARE_WITH_TIMEOUT(Copies().size(), 2, kWithinMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            int own = 0;
            for (const QString &name : Copies()) {
                const Quelmar::TEstimate kept = Quelmar::ReadRecoveryCopy(QDir(Quelmar::RecoveryFolder()).filePath(name)).estimate;
                own += Quelmar::SameEstimate(kept, a.main->Capture()) ? 1 : Quelmar::SameEstimate(kept, b.main->Capture()) ? 2
                                                                                                                           : 0;
            }
            return own == 3;
        }(),
        kWithinMs);
    {
        TProgram third;
        QVERIFY(!Doc(third).OfferRecovery());
    }
    QVERIFY(closer.seen.isEmpty());
    // The first window's changes are discarded; the second keeps its copy.
    QVERIFY(a.main->close());
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(Copies().size(), 1);
    QVERIFY(Quelmar::SameEstimate(Quelmar::ReadRecoveryCopy(OnlyCopy()).estimate, b.main->Capture()));
}

void TestRecovery::offered_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<QString>("answer");
    for (const bool withFile : {false, true}) {
        for (const char *answer : {"Recover", "Discard"})
            QTest::addRow("%s, %s", withFile ? "file" : "no file", answer) << withFile << QString::fromLatin1(answer);
    }
}

// A copy left by a window that no longer runs: the question, and what each
// answer leaves.
void TestRecovery::offered()
{
    QFETCH(bool, withFile);
    QFETCH(QString, answer);
    const QString file = withFile ? path(QStringLiteral("plan.quelmar")) : QString();
    QStringList left;
    Quelmar::TRecoveryCopy copy;
    {
        // The window that was lost: a simulation in progress.
        TProgram lost;
        TQuelmarMainFm &fm = *lost.main;
        TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("42.5"));
        lost.simulate(fm.TimeLockCB, fm.ScopeLockCB);
        if (withFile)
            QVERIFY(Doc(lost).SaveTo(file));
        lost.move(fm.ScopeTB, 20);
        QTRY_VERIFY(fm.isWindowModified());
        left = Picture(fm);
        copy = {fm.Capture(), file, withFile ? Quelmar::FileStampOf(file) : Quelmar::TFileStamp(), QDateTime(QDate(2024, 3, 1), QTime(14, 5, 30)), {}};
    }
    LeaveCopy(QStringLiteral("left.quelmar"), copy);

    TBoxCloser closer;
    closer.answerText = answer;
    TProgram p;
    const QStringList startUp = Picture(*p.main);
    p.main->ScopeTB->setFocus(Qt::TabFocusReason);
    QCOMPARE(Doc(p).OfferRecovery(), answer == QLatin1String("Recover"));
    QCOMPARE(closer.seen.size(), 1);
    const QString when = QLocale().toString(copy.written, QLocale::ShortFormat);
    QCOMPARE(closer.seen[0].text, withFile ? QStringLiteral("Recover the changes to \u201cplan.quelmar\u201d that were not saved on %1?").arg(when) : QStringLiteral("Recover the changes that were not saved on %1?").arg(when));
    QCOMPARE(closer.seen[0].icon, QMessageBox::Question);
    QVERIFY(QTest::qWaitForWindowActive(p.main.get()));
    QCoreApplication::processEvents();
    QCOMPARE(p.main->focusWidget(), p.main->ScopeTB);

    if (answer == QLatin1String("Discard")) {
        QCOMPARE(FirstDifference(startUp, Picture(*p.main)), QString());
        QVERIFY(QDir(Quelmar::RecoveryFolder()).isEmpty());
        return;
    }
    // As it was, marked as changed, and of its file.
    QCOMPARE(FirstDifference(left, Picture(*p.main)), QString());
    QCOMPARE(p.main->windowTitle(), (withFile ? QStringLiteral("plan.quelmar") : QStringLiteral("Untitled")) + QStringLiteral("[*] - ") + kCaption);
    QVERIFY(p.main->isWindowModified());
    QCOMPARE(Doc(p).FilePath(), file);
    // The copy is this window's now: offered once, kept while it runs.
    QCOMPARE(Copies(), QStringList{QStringLiteral("left.quelmar")});
    QVERIFY(!Doc(p).OfferRecovery());
    QCOMPARE(closer.seen.size(), 1);
    // The Reset and moves that follow give what they gave in the lost window.
    TProgram::click(p.main->ResetBtn);
    QCOMPARE(p.state().PT_ScopePercentage, 100);
    // Saved, the copy goes; the file had not changed since: no question.
    closer.fileToChoose = path(QStringLiteral("saved.quelmar"));
    QVERIFY(Doc(p).Save());
    QCOMPARE(closer.seen.size(), 1);
    QVERIFY(Copies().isEmpty());
}

void TestRecovery::damagedCopy_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    TProgram p;
    p.move(p.main->ScopeTB, 30);
    const QByteArray whole = Quelmar::EstimateToJson(
        p.main->Capture(), {{QStringLiteral("recovery"), QJsonObject{{QStringLiteral("file"), QString()}, {QStringLiteral("written"), QStringLiteral("2024-03-01T14:05:00.000Z")}}}});
    QTest::newRow("cut short") << whole.left(whole.size() / 2) << "it is cut short";
    QTest::newRow("not JSON") << QByteArray("\x7f"
                                            "ELF")
                              << "it is not valid JSON";
    QTest::newRow("an estimate, no copy") << Quelmar::EstimateToJson(p.main->Capture())
                                          << "it is no recovery copy: the value \u201crecovery\u201d is missing";
    QTest::newRow("no time") << QByteArray(whole).replace("2024-03-01T14:05:00.000Z", "yesterday")
                             << "the value \u201crecovery.written\u201d must be a date and time";
}

// The bad-file message, and the copy set aside: never opened half, never
// offered again.
void TestRecovery::damagedCopy()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QVERIFY(QDir().mkpath(Quelmar::RecoveryFolder()));
    const QString bad = QDir(Quelmar::RecoveryFolder()).filePath(QStringLiteral("bad.quelmar"));
    {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    TBoxCloser closer;
    TProgram p;
    const QStringList startUp = Picture(*p.main);
    QVERIFY(!Doc(p).OfferRecovery());
    QCOMPARE(closer.seen.size(), 1);
    const QString text = closer.seen[0].text;
    QVERIFY2(text.startsWith(QStringLiteral("\u201c%1\u201d cannot be opened: %2").arg(QDir::toNativeSeparators(bad), reason)), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral(". It has been set aside as \u201cbad.quelmar.damaged\u201d.")), qPrintable(text));
    QCOMPARE(FirstDifference(startUp, Picture(*p.main)), QString());
    QVERIFY(Copies().isEmpty());
    QCOMPARE(Read(bad + QStringLiteral(".damaged")), bytes);
    QVERIFY(!Doc(p).OfferRecovery());
    QCOMPARE(closer.seen.size(), 1);
}

void TestRecovery::disagreeingCopy_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("recovered as stored") << "Recover";
    QTest::newRow("discarded") << "Discard";
}

// A copy whose figures disagree (a fault of the program that wrote it, or a
// check that this version made stricter) is not set aside: the question says
// which figure disagrees, and the copy comes back as it was stored or goes.
void TestRecovery::disagreeingCopy()
{
    QFETCH(QString, answer);
    Quelmar::TEstimate stored;
    {
        TProgram lost;
        lost.move(lost.main->ScopeTB, 30);
        stored = lost.main->Capture();
    }
    stored.state.PT_ScopePercentage = 200;
    stored.controls.ScopePercentageEd = QStringLiteral("200%");
    LeaveCopy(QStringLiteral("left.quelmar"), {stored, {}, {}, QDateTime(QDate(2024, 3, 1), QTime(14, 5)), {}},
              Quelmar::TFigureCheck::AsRecovered);

    TBoxCloser closer;
    closer.answerText = answer;
    TProgram p;
    const QStringList startUp = Picture(*p.main);
    QCOMPARE(Doc(p).OfferRecovery(), answer == QLatin1String("Recover"));
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].text, QStringLiteral("Recover the changes that were not saved on %1? They come back as they "
                                                 "were stored, although one figure in them disagrees with the others: "
                                                 "state.PT_ScopePercentage is 200, but the scope slider stands for 70 %.")
                                      .arg(QLocale().toString(QDateTime(QDate(2024, 3, 1), QTime(14, 5)), QLocale::ShortFormat)));
    QCOMPARE(closer.seen[0].icon, QMessageBox::Warning);
    QVERIFY(!QFileInfo::exists(QDir(Quelmar::RecoveryFolder()).filePath(QStringLiteral("left.quelmar.damaged"))));
    if (answer == QLatin1String("Discard")) {
        QCOMPARE(FirstDifference(startUp, Picture(*p.main)), QString());
        QVERIFY(Copies().isEmpty());
        return;
    }
    QVERIFY(Quelmar::SameEstimate(p.main->Capture(), stored));
    QVERIFY(p.main->isWindowModified());
    // Kept and saved as it is: what it carries is no fault of this program.
    p.move(p.main->QualityTB, 30);
    const auto kept = [] {
        QString disagreement;
        return Quelmar::ReadRecoveryCopy(OnlyCopy(), &disagreement).estimate;
    };
    QTRY_VERIFY_WITH_TIMEOUT(Quelmar::SameEstimate(kept(), p.main->Capture()), kWithinMs);
    const QString saved = path(QStringLiteral("saved.quelmar"));
    QVERIFY(Doc(p).SaveTo(saved));
    QString disagreement;
    QVERIFY(Quelmar::SameEstimate(Quelmar::ReadEstimateFile(saved, nullptr, nullptr, nullptr, &disagreement), p.main->Capture()));
    QCOMPARE(disagreement, QStringLiteral("state.PT_ScopePercentage is 200, but the scope slider stands for 70 %"));
    // A move of the scope slider takes the scope from it again.
    p.move(p.main->ScopeTB, 40);
    QVERIFY(Doc(p).SaveTo(saved));
    QVERIFY(Quelmar::SameEstimate(Quelmar::ReadEstimateFile(saved), p.main->Capture()));
    QCOMPARE(closer.seen.size(), 1);
}

// The copy cannot be written: one message, and the program goes on.
void TestRecovery::readOnlyDataFolder()
{
    QVERIFY(QFile::setPermissions(m_home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther));
    QVERIFY(QFile::setPermissions(m_data->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther));
    TBoxCloser closer;
    TProgram p;
    TQuelmarMainFm &fm = *p.main;
    fm.ScopeTB->setFocus(Qt::TabFocusReason);
    {
        const TAsNobody nobody;
        p.move(fm.ScopeTB, 30);
        QTRY_COMPARE_WITH_TIMEOUT(closer.seen.size(), 1, kWithinMs);
        const QString folder = QDir::toNativeSeparators(Quelmar::RecoveryFolder());
        QCOMPARE(closer.seen[0].text, QStringLiteral("Unsaved changes cannot be kept for recovery after a crash: the folder "
                                                     "\u201c%1\u201d cannot be made: Permission denied. The program goes on; "
                                                     "save the estimate to keep them.")
                                          .arg(folder));
        QCOMPARE(closer.seen[0].icon, QMessageBox::Warning);
        // Once: further changes try again without a word.
        p.move(fm.ScopeTB, 40);
        QTest::qWait(2 * TQuelmarDocument::kRecoveryDelayMs + 200);
        QCOMPARE(closer.seen.size(), 1);
    }
    QVERIFY(!QFileInfo::exists(Quelmar::RecoveryFolder()));
    QCOMPARE(p.state().PT_ScopePercentage, 60);
    QCOMPARE(fm.focusWidget(), fm.ScopeTB);
    QVERIFY(Doc(p).SaveTo(path(QStringLiteral("kept.quelmar"))));
    QCOMPARE(closer.seen.size(), 1);
}

void TestRecovery::ownerOnly_data()
{
    QTest::addColumn<bool>("folderLeftOpen"); // by an earlier version, with the umask's permissions
    QTest::newRow("a new folder") << false;
    QTest::newRow("a folder left open") << true;
}

// An estimate can be confidential: the folder is its owner's alone, and so is
// every copy, whatever the umask, also one written over a copy that someone
// opened up. A saved estimate keeps the umask's permissions.
void TestRecovery::ownerOnly()
{
    QFETCH(bool, folderLeftOpen);
    const TUmask everyone(0);
    if (folderLeftOpen) {
        QVERIFY(QDir().mkpath(Quelmar::RecoveryFolder()));
        QCOMPARE(Mode(Quelmar::RecoveryFolder()), 0777);
    }
    TProgram p;
    p.move(p.main->ScopeTB, 30);
    QTRY_COMPARE_WITH_TIMEOUT(Copies().size(), 1, kWithinMs);
    const QString copyPath = OnlyCopy();
    QCOMPARE(Mode(Quelmar::RecoveryFolder()), 0700);
    QCOMPARE(Mode(copyPath), 0600);

    QVERIFY(QFile::setPermissions(copyPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    const QString mark = WriteMark(copyPath);
    p.move(p.main->ScopeTB, 40);
    QTRY_VERIFY_WITH_TIMEOUT(WriteMark(copyPath) != mark, kWithinMs);
    QCOMPARE(Mode(copyPath), 0600);

    const QString saved = path(QStringLiteral("saved.quelmar"));
    QVERIFY(Doc(p).SaveTo(saved));
    QCOMPARE(Mode(saved), 0666);
}

// A link in the folder is no copy: never followed, never offered, set aside
// by its own name; the file it points to stays as it was, and this window's
// changes go to a copy of its own.
void TestRecovery::linkInTheFolder()
{
    const QString outside = path(QStringLiteral("outside.quelmar"));
    Quelmar::WriteRecoveryCopy(outside, LostCopy());
    const QByteArray before = Read(outside);
    QVERIFY(QDir().mkpath(Quelmar::RecoveryFolder()));
    const QString link = QDir(Quelmar::RecoveryFolder()).filePath(QStringLiteral("left.quelmar"));
    QVERIFY(QFile::link(outside, link));

    TBoxCloser closer;
    TProgram p;
    QVERIFY(!Doc(p).OfferRecovery());
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].text, QStringLiteral("\u201c%1\u201d cannot be opened: it is a symbolic link, and a link in the "
                                                 "recovery folder is never followed. It has been set aside as "
                                                 "\u201cleft.quelmar.damaged\u201d.")
                                      .arg(link));
    QCOMPARE(QFileInfo(link + QStringLiteral(".damaged")).symLinkTarget(), outside);
    QVERIFY(Copies().isEmpty());

    p.move(p.main->ScopeTB, 40);
    QTRY_COMPARE_WITH_TIMEOUT(Copies().size(), 1, kWithinMs);
    QVERIFY(!QFileInfo(OnlyCopy()).isSymLink());
    QCOMPARE(Read(outside), before);
    QCOMPARE(closer.seen.size(), 1);
}

// Someone put a link in the place of the window's copy: the next copy is not
// written through it, into the file it points to; one message, as for any
// copy that cannot be written.
void TestRecovery::ownCopyReplacedByALink()
{
    TBoxCloser closer;
    TProgram p;
    p.move(p.main->ScopeTB, 30);
    QTRY_COMPARE_WITH_TIMEOUT(Copies().size(), 1, kWithinMs);
    const QString copyPath = OnlyCopy();
    const QString outside = path(QStringLiteral("someone's.txt"));
    Write(outside, "someone's work");
    QVERIFY(QFile::remove(copyPath));
    QVERIFY(QFile::link(outside, copyPath));

    p.move(p.main->ScopeTB, 40);
    QTRY_COMPARE_WITH_TIMEOUT(closer.seen.size(), 1, kWithinMs);
    QCOMPARE(closer.seen[0].text, QStringLiteral("Unsaved changes cannot be kept for recovery after a crash: the recovery copy "
                                                 "\u201c%1\u201d has been replaced by a symbolic link, which is never written "
                                                 "through. The program goes on; save the estimate to keep them.")
                                      .arg(copyPath));
    p.move(p.main->ScopeTB, 50);
    QTest::qWait(TQuelmarDocument::kRecoveryDelayMs + 500);
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(Read(outside), QByteArray("someone's work"));
    QVERIFY(QFileInfo(copyPath).isSymLink());
}

void TestRecovery::copyThatStays_data()
{
    QTest::addColumn<bool>("damaged"); // else discarded
    QTest::newRow("discarded") << false;
    QTest::newRow("damaged") << true;
}

// A copy that cannot be removed or renamed: one message, and it is not
// offered again while the program runs, by this window or another. The
// folder is as /tmp is: anyone may add a file (the lock), only a file's owner
// remove or rename it; root leaves the copy, the program runs as nobody.
void TestRecovery::copyThatStays()
{
    QFETCH(bool, damaged);
    if (::geteuid() != 0)
        QSKIP("only root can leave a copy that the program's user cannot remove");
    const QString folder = Quelmar::RecoveryFolder();
    QVERIFY(QDir().mkpath(folder));
    // Nobody keeps root's group: the group's permissions are the ones that count.
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    for (const QString &up : {m_home.path(), m_data->path(), QFileInfo(folder).absolutePath()})
        QVERIFY(QFile::setPermissions(up, open));
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    const QString left = QDir(folder).filePath(QStringLiteral("left.quelmar"));
    if (damaged)
        Write(left, "{ not JSON");
    else
        LeaveCopy(QStringLiteral("left.quelmar"), LostCopy());
    QVERIFY(QFile::setPermissions(left, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));

    TBoxCloser closer;
    closer.answer = QMessageBox::Discard;
    const TAsNobody nobody;
    TProgram p;
    QVERIFY(!Doc(p).OfferRecovery());
    QCOMPARE(closer.seen.size(), damaged ? 1 : 2);
    const QString text = closer.seen.last().text;
    if (damaged) {
        QVERIFY2(text.startsWith(QStringLiteral("\u201c%1\u201d cannot be opened: it is not valid JSON").arg(left)), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral(". It cannot be set aside either (Operation not permitted) and stays where it "
                                              "is until the program starts again.")),
                 qPrintable(text));
    } else {
        QCOMPARE(text, QStringLiteral("The recovery copy \u201c%1\u201d cannot be removed: Operation not permitted. It stays "
                                      "where it is until the program starts again.")
                           .arg(left));
    }
    QVERIFY(QFileInfo::exists(left));
    const qsizetype seen = closer.seen.size();
    QVERIFY(!Doc(p).OfferRecovery());
    TProgram another;
    QVERIFY(!Doc(another).OfferRecovery());
    QCOMPARE(closer.seen.size(), seen);
}

// The writes of one copy in turn, each after the one before; the removal on a
// save waits for the write in hand, and nothing of it is said afterwards.
void TestRecovery::writesInTurn()
{
    TProgram p;
    const Quelmar::TEstimate first = p.main->Capture();
    p.move(p.main->ScopeTB, 30);
    const Quelmar::TEstimate second = p.main->Capture();
    QStringList done;
    const auto noted = [&](const QString &problem) { done << problem; };
    // A folder of its own: the window's copy is not this one.
    const QString folder = m_data->filePath(QStringLiteral("turns"));
    Quelmar::TScenarioList scenarios;
    for (int i = 0; i < 20; ++i)
        scenarios.Keep(scenarios.OfferedName(), i % 2 ? first : second);
    Quelmar::TRecoveryFile file(folder);
    file.WriteInBackground({first, {}, {}, QDateTime::currentDateTimeUtc(), {}}, noted);
    file.WriteInBackground({second, {}, {}, QDateTime::currentDateTimeUtc(), scenarios}, noted);
    // Meanwhile this thread reads the same estimates and list, as the window
    // compares them with what it holds (a race here shows under TSan).
    const Quelmar::TScenarioList same = scenarios;
    while (file.IsWriting()) {
        QVERIFY(same == scenarios && Quelmar::SameEstimate(scenarios.At(0).estimate, second));
        QCoreApplication::processEvents();
    }
    QCOMPARE(done, QStringList{QString()});
    const Quelmar::TRecoveryCopy back = Quelmar::ReadRecoveryCopy(file.Path());
    QVERIFY(Quelmar::SameEstimate(back.estimate, second));
    QVERIFY(back.scenarios == scenarios);
    // Its window runs: no start takes it.
    QVERIFY(QFileInfo::exists(file.Path() + QStringLiteral(".lock")));
    QVERIFY(!Quelmar::TRecoveryFile::TakeLeftCopy(folder));

    file.WriteInBackground({first, {}, {}, QDateTime::currentDateTimeUtc(), {}}, noted);
    QCOMPARE(file.Remove(), QString());
    QVERIFY(!file.IsWriting());
    QVERIFY(QDir(folder).isEmpty());
    QTest::qWait(100);
    QCOMPARE(done.size(), 1);
}

// The question names the file as any message does: quoted, in one line.
void TestRecovery::questionQuotesTheName()
{
    LeaveCopy(QStringLiteral("left.quelmar"), LostCopy(path(QStringLiteral("plan\u202Etxt.\nquelmar"))));
    TBoxCloser closer;
    closer.answerText = QStringLiteral("Discard");
    TProgram p;
    QVERIFY(!Doc(p).OfferRecovery());
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].text, QStringLiteral("Recover the changes to \u201cplan\\u202Etxt.\\nquelmar\u201d that were not "
                                                 "saved on %1?")
                                      .arg(QLocale().toString(QDateTime(QDate(2024, 3, 1), QTime(14, 5, 30)), QLocale::ShortFormat)));
    QVERIFY(OneCleanLine(closer.seen[0].text));
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
