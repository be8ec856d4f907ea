// Files that earlier versions and this one wrote (tests/corpus/<version>/):
// each opens, figure for figure, read on its own and in the window, and a
// recovery copy is recovered too. Beside each file its table of what it must
// give, every value of the state and the controls, of each kept scenario and
// of the recovery member, as the window held them when it wrote the file.
//
// This version and every later one opens each of them as it stands. A change
// that refuses one of these files, or opens it with another figure, is a
// change of the file format: it takes a new major version and says so in the
// README. Never edit or remove a file or a table here to make this test pass.
//
// A release that writes what no corpus holds yet (a new member, a new kind of
// figure) adds its own folder, made by the program's real windows:
//   QUELMAR_WRITE_CORPUS=tests/corpus/<version> build/tests/tst_corpus writeCorpus
#include "QuelmarDocument.h"
#include "QuelmarMappings.h"
#include "QuelmarRecovery.h"
#include "QuelmarTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace QuelmarTest;
using Quelmar::TEstimate;
using Quelmar::TScenarioList;

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

TQuelmarDocument &Doc(const TProgram &p)
{
    return p.main->Document();
}

// Values as the tables write them, by the C library and not by the file's
// own writer: the shortest "%.9g" or "%.17g" that names the bits of a float
// or a double, a NaN with its bits; texts with \ and the control characters
// escaped.
QString Shown(double value, int digits)
{
    if (std::isnan(value))
        return QStringLiteral("nan:") + Bits(value);
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return QString::fromLatin1(text);
}

template <typename T>
QString Shown(const T &value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return QString::number(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return std::isnan(value) ? QStringLiteral("nan:") + Bits(value) : Shown(double(value), 9);
    } else if constexpr (std::is_same_v<T, double>) {
        return Shown(value, 17);
    } else {
        static_assert(std::is_same_v<T, QString>);
        QString shown;
        for (const QChar c : value) {
            if (c == u'\\')
                shown += QStringLiteral("\\\\");
            else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                shown += c;
        }
        return shown;
    }
}

// The table's lines of an estimate, under a prefix: each value of the state
// the file keeps and each member of each control.
void AddEstimate(QStringList &lines, const QString &prefix, const TEstimate &e)
{
    const auto line = [&](const QString &name, const QString &value) { lines << prefix + name + u'\t' + value; };
    line(QStringLiteral("locale.decimalSeparator"), Shown(e.settings.decimalSeparator));
    line(QStringLiteral("locale.shortDateFormat"), Shown(e.settings.shortDateFormat));
    Quelmar::ForEachStateField(e.state, [&](const char *name, const auto &value, Quelmar::TStateKind kind) {
        if (kind != Quelmar::TStateKind::Guard)
            line(QStringLiteral("state.") + QLatin1String(name), Shown(value));
    });
    Quelmar::ForEachControlField(e.controls, [&](const char *name, const auto &field, Quelmar::TControlKind) {
        const QString control = QStringLiteral("controls.") + QLatin1String(name);
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, Quelmar::TSliderControl>) {
            line(control + QStringLiteral(".value"), Shown(field.value));
            line(control + QStringLiteral(".enabled"), Shown(field.enabled));
        } else if constexpr (std::is_same_v<T, Quelmar::TDateControl>) {
            line(control + QStringLiteral(".date"), Shown(field.value));
            line(control + QStringLiteral(".enabled"), Shown(field.enabled));
        } else if constexpr (std::is_same_v<T, Quelmar::TRangeControl>) {
            line(control + QStringLiteral(".text"), Shown(field.text));
            line(control + QStringLiteral(".enabled"), Shown(field.enabled));
        } else {
            line(control, Shown(field));
        }
    });
}

QStringList Table(const TEstimate &estimate, const TScenarioList &scenarios)
{
    QStringList lines;
    AddEstimate(lines, {}, estimate);
    for (qsizetype i = 0; i < scenarios.Count(); ++i) {
        const QString prefix = QStringLiteral("scenario.%1.").arg(i + 1);
        lines << prefix + QStringLiteral("name\t") + Shown(scenarios.At(i).name);
        AddEstimate(lines, prefix, scenarios.At(i).estimate);
    }
    return lines;
}

QStringList RecoveryLines(const QString &file, const Quelmar::TFileStamp &stamp, const QString &written)
{
    QStringList lines{QStringLiteral("recovery.file\t") + Shown(file), QStringLiteral("recovery.written\t") + written};
    if (stamp.size >= 0) {
        lines << QStringLiteral("recovery.fileStamp.size\t%1").arg(stamp.size)
              << QStringLiteral("recovery.fileStamp.modified\t%1").arg(stamp.modified)
              << QStringLiteral("recovery.fileStamp.sha256\t") + QString::fromLatin1(stamp.hash.toHex());
    }
    return lines;
}

// A table: the locale of the program that wrote it, then the lines.
struct TExpected {
    QString locale;
    QStringList lines;
    bool recovery = false;
};

TExpected ReadTable(const QString &path)
{
    QFile file(path);
    TExpected expected;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return expected;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("program.locale\t")))
            expected.locale = line.section(u'\t', 1);
        else
            expected.lines << line;
        expected.recovery = expected.recovery || line.startsWith(QLatin1String("recovery."));
    }
    return expected;
}

QStringList WithoutRecovery(QStringList lines)
{
    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("recovery.")); });
    return lines;
}

QStringList Copies()
{
    return QDir(Quelmar::RecoveryFolder()).entryList({QStringLiteral("*.quelmar")}, QDir::Files);
}

} // namespace

class TestCorpus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void opens_data();
    void opens();
    void writeCorpus();

private:
    void write(TProgram &p, const QString &name, const QLocale &locale);
    void writeRecoveryCopy(TProgram &p, const QString &name, const QLocale &locale);

    QString m_corpus; // the folder a new corpus is written to
};

void TestCorpus::initTestCase()
{
    InitTestApplication();
}

void TestCorpus::init()
{
    QDir(Quelmar::RecoveryFolder()).removeRecursively();
}

void TestCorpus::opens_data()
{
    QTest::addColumn<QString>("path");
    QDirIterator files(QStringLiteral(QUELMAR_CORPUS), {QStringLiteral("*.quelmar")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (files.hasNext())
        paths << files.next();
    paths.sort();
    QVERIFY(!paths.isEmpty());
    for (const QString &path : paths)
        QTest::newRow(qPrintable(QDir(QStringLiteral(QUELMAR_CORPUS)).relativeFilePath(path))) << path;
}

// Read on its own, opened in a window of the locale that wrote it, and a
// recovery copy offered and recovered: every value as the table has it.
void TestCorpus::opens()
{
    QFETCH(QString, path);
    const TExpected expected = ReadTable(path.chopped(int(qstrlen(".quelmar"))) + QStringLiteral(".expected"));
    QVERIFY2(!expected.lines.isEmpty() && !expected.locale.isEmpty(), "no table beside the file");

    TScenarioList scenarios;
    QStringList read;
    try {
        if (expected.recovery) {
            const Quelmar::TRecoveryCopy copy = Quelmar::ReadRecoveryCopy(path);
            const QJsonObject recovery = QJsonDocument::fromJson([&] {
                                             QFile file(path);
                                             return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                                         }())
                                             .object()[QStringLiteral("recovery")]
                                             .toObject();
            read = Table(copy.estimate, copy.scenarios) + RecoveryLines(copy.file, copy.fileStamp, recovery[QStringLiteral("written")].toString());
            QCOMPARE(copy.written, QDateTime::fromString(recovery[QStringLiteral("written")].toString(), Qt::ISODateWithMs));
        } else {
            const TEstimate estimate = Quelmar::ReadEstimateFile(path, nullptr, nullptr, &scenarios);
            read = Table(estimate, scenarios);
        }
    } catch (const Quelmar::EEstimateFileError &error) {
        QFAIL(qPrintable(QStringLiteral("refused: ") + error.message()));
    }
    QCOMPARE(FirstDifference(expected.lines, read), QString());

    TBoxCloser closer;
    closer.answerText = QStringLiteral("Recover");
    TProgram p(Day(2024, 3, 1), QLocale(expected.locale));
    QVERIFY2(Doc(p).OpenFile(path), qPrintable(closer.seen.isEmpty() ? QString() : closer.seen.last().text));
    QCOMPARE(FirstDifference(WithoutRecovery(expected.lines), Table(p.main->Capture(), p.main->Scenarios())), QString());
    if (!expected.recovery)
        return;
    // Left in the folder by a window that no longer runs.
    QVERIFY(QDir().mkpath(Quelmar::RecoveryFolder()));
    QVERIFY(QFile::copy(path, QDir(Quelmar::RecoveryFolder()).filePath(QStringLiteral("left.quelmar"))));
    TProgram recovering(Day(2024, 3, 1), QLocale(expected.locale));
    QVERIFY(Doc(recovering).OfferRecovery());
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(FirstDifference(WithoutRecovery(expected.lines), Table(recovering.main->Capture(), recovering.main->Scenarios())), QString());
}

void TestCorpus::write(TProgram &p, const QString &name, const QLocale &locale)
{
    const QString file = QDir(m_corpus).filePath(name + QStringLiteral(".quelmar"));
    QVERIFY(Doc(p).SaveTo(file));
    QFile table(QDir(m_corpus).filePath(name + QStringLiteral(".expected")));
    QVERIFY(table.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    table.write((QStringList{QStringLiteral("program.locale\t") + locale.name()} + Table(p.main->Capture(), p.main->Scenarios()))
                    .join(u'\n')
                    .toUtf8()
                + '\n');
}

// The copy that the window's timer writes, once it holds the estimate as it
// is, taken from the recovery folder.
void TestCorpus::writeRecoveryCopy(TProgram &p, const QString &name, const QLocale &locale)
{
    const auto copyPath = [] { return Copies().size() == 1 ? QDir(Quelmar::RecoveryFolder()).filePath(Copies().constFirst()) : QString(); };
    QTRY_VERIFY_WITH_TIMEOUT(!copyPath().isEmpty() && Quelmar::SameEstimate(Quelmar::ReadRecoveryCopy(copyPath()).estimate, p.main->Capture()), 5000);
    const QString file = QDir(m_corpus).filePath(name + QStringLiteral(".quelmar"));
    QFile::remove(file);
    QVERIFY(QFile::copy(copyPath(), file));
    QFile copy(file);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    const QString written = QJsonDocument::fromJson(copy.readAll()).object()[QStringLiteral("recovery")].toObject()[QStringLiteral("written")].toString();
    const QString of = Doc(p).FilePath();
    QFile table(QDir(m_corpus).filePath(name + QStringLiteral(".expected")));
    QVERIFY(table.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    table.write((QStringList{QStringLiteral("program.locale\t") + locale.name()} + Table(p.main->Capture(), p.main->Scenarios())
                 + RecoveryLines(of, of.isEmpty() ? Quelmar::TFileStamp() : Quelmar::FileStampOf(of), written))
                    .join(u'\n')
                    .toUtf8()
                + '\n');
}

// Makes a corpus of this version through the real windows, as a user makes
// each estimate: only when QUELMAR_WRITE_CORPUS names its folder.
void TestCorpus::writeCorpus()
{
    m_corpus = qEnvironmentVariable("QUELMAR_WRITE_CORPUS");
    if (m_corpus.isEmpty())
        QSKIP("QUELMAR_WRITE_CORPUS names the folder of a new corpus");
    QVERIFY(QDir().mkpath(m_corpus));
    TBoxCloser closer; // the messages of refused ranges and texts
    const auto settle = [] { QCoreApplication::processEvents(); };
    {
        // A calibration with a range typed and read: 2 to 12.5 FTE at 63.
        TProgram p(Day(2026, 12, 16));
        TQuelmarMainFm &fm = *p.main;
        p.move(fm.TimeTb, 21);
        p.move(fm.ScopeTB, 55);
        p.move(fm.QualityTB, 35.5f);
        TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("2"));
        TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("12.5"));
        p.move(fm.ResourcesTB, 63);
        write(p, QStringLiteral("calibration"), kEnglish);
    }
    {
        // Time and Scope unlocked, the scope moved to 80 %.
        TProgram p;
        TQuelmarMainFm &fm = *p.main;
        TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("42.5"));
        p.move(fm.QualityTB, 70);
        p.simulate(fm.TimeLockCB, fm.ScopeLockCB);
        p.move(fm.ScopeTB, 20);
        write(p, QStringLiteral("simulation"), kEnglish);
    }
    {
        // Three unlocked: a move recomputes the other two.
        TProgram p;
        TQuelmarMainFm &fm = *p.main;
        p.simulate(fm.TimeLockCB, fm.ScopeLockCB);
        TProgram::click(fm.ResourcesLockCB);
        p.move(fm.ScopeTB, 30);
        write(p, QStringLiteral("three-unlocked"), kEnglish);
    }
    {
        // The slider reads a low end above the high end from its edit, and
        // the solver moves the ends on: refused ranges in both modes.
        TProgram p;
        TQuelmarMainFm &fm = *p.main;
        TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("abc"));
        QTRY_VERIFY(fm.isActiveWindow());
        TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("50"));
        QTRY_VERIFY(fm.isActiveWindow());
        fm.ScopeTB->setFocus(Qt::TabFocusReason);
        p.move(fm.ResourcesTB, 40);
        QVERIFY(Quelmar::RangeRefused(p.state().ResourcesHiFTE, p.state().ResourcesLowFTE));
        write(p, QStringLiteral("refused-range-calibration"), kEnglish);
        p.simulate(fm.TimeLockCB, fm.ResourcesLockCB);
        p.move(fm.TimeTb, 30);
        write(p, QStringLiteral("refused-range-simulation"), kEnglish);
    }
    {
        // A German desktop: decimal commas and its date format.
        TProgram p(Day(2025, 1, 31), kGerman);
        TQuelmarMainFm &fm = *p.main;
        TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("1,5"));
        TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("22,5"));
        p.move(fm.ResourcesTB, 33.4f);
        TProgram::pickDate(fm.ProjectEndDE, QDate(2025, 3, 20));
        write(p, QStringLiteral("comma-locale-calibration"), kGerman);
        p.simulate(fm.TimeLockCB, fm.ResourcesLockCB);
        p.move(fm.TimeTb, 40);
        write(p, QStringLiteral("comma-locale-simulation"), kGerman);
    }
    {
        // A range typed after the slider read another: the middle and the
        // total stay those of 0 to 198.
        TProgram p;
        TQuelmarMainFm &fm = *p.main;
        TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("198"));
        p.move(fm.ResourcesTB, 40);
        TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("2"));
        TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("12.5"));
        write(p, QStringLiteral("stale-middle"), kEnglish);
    }
    {
        // What a calibration of odd but reachable states keeps: sliders
        // between whole steps, an end date before the start.
        TProgram p;
        TQuelmarMainFm &fm = *p.main;
        p.move(fm.TimeTb, 37.3f);
        p.move(fm.ScopeTB, 59.5f);
        p.move(fm.QualityTB, 60.7f);
        p.move(fm.ResourcesTB, 12.25f);
        TProgram::pickDate(fm.ProjectEndDE, QDate(2024, 2, 1));
        write(p, QStringLiteral("odd-calibration"), kEnglish);
    }
    {
        // Limits of the solver: the quality held at 0 %; the low end
        // widened, and the calibration back.
        TProgram p;
        TQuelmarMainFm &fm = *p.main;
        p.simulate(fm.TimeLockCB, fm.QualityLockCB);
        p.move(fm.TimeTb, 50);
        QCOMPARE(p.state().PT_QualityPercentage, 0);
        write(p, QStringLiteral("quality-limit"), kEnglish);
    }
    {
        TProgram p;
        TQuelmarMainFm &fm = *p.main;
        TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("10"));
        p.move(fm.ResourcesTB, 50);
        p.move(fm.TimeTb, 70);
        p.simulate(fm.TimeLockCB, fm.ResourcesLockCB);
        p.move(fm.TimeTb, 0);
        QVERIFY(p.state().ResourcesLowFTE < 10);
        p.flipSwitch();
        settle();
        write(p, QStringLiteral("back-from-simulation"), kEnglish);
    }
    {
        // Kept scenarios: one, and twenty of several moves.
        TProgram p;
        TQuelmarMainFm &fm = *p.main;
        p.simulate(fm.TimeLockCB, fm.ScopeLockCB);
        p.move(fm.ScopeTB, 25);
        fm.KeepScenario(QStringLiteral("Less scope"));
        write(p, QStringLiteral("one-scenario"), kEnglish);
        TProgram::click(fm.ScopeLockCB);
        TProgram::click(fm.ResourcesLockCB);
        for (int i = 2; i <= 20; ++i) {
            p.move(fm.TimeTb, float(i * 3));
            fm.KeepScenario(i == 2 ? QStringLiteral("Plan \u201cB\u201d, 2 people more") : QStringLiteral("Plan %1").arg(i));
        }
        write(p, QStringLiteral("twenty-scenarios"), kEnglish);
    }
    {
        // Recovery copies: of an estimate without a file, and of a file's
        // estimate with a scenario kept since it was saved.
        closer.answer = QMessageBox::Discard;
        {
            TProgram p;
            p.move(p.main->ScopeTB, 30);
            writeRecoveryCopy(p, QStringLiteral("recovery-untitled"), kEnglish);
        }
        TProgram p;
        TQuelmarMainFm &fm = *p.main;
        TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("42.5"));
        p.simulate(fm.TimeLockCB, fm.ScopeLockCB);
        const QTemporaryDir files;
        QVERIFY(Doc(p).SaveTo(files.filePath(QStringLiteral("plan.quelmar"))));
        p.move(fm.ScopeTB, 20);
        fm.KeepScenario(QStringLiteral("Scope 80 %"));
        writeRecoveryCopy(p, QStringLiteral("recovery-of-a-file"), kEnglish);
    }
}

QTEST_MAIN(TestCorpus)
#include "tst_corpus.moc"
