// The report: after a scripted session, every figure of the PDF's table as
// pdftotext reads it, in a locale with a decimal point and one with a comma;
// one page with the window's picture at the PDF's resolution; the same page
// printed; failures that leave the estimate and any old file as they were;
// the file menu's items and the command line.
#include "QuelmarDocument.h"
#include "QuelmarJsonEdit.h"
#include "QuelmarRandomSession.h"
#include "QuelmarReport.h"
#include "QuelmarRunProgram.h"
#include "QuelmarTestSupport.h"

#include <QFileDialog>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <utility>

using namespace QuelmarTest;

namespace {

using TSession = std::function<void(TProgram &)>;
using TRows = QList<QStringList>;

const QDateTime kExportedAt(QDate(2024, 3, 1), QTime(14, 35));
// What a report may replace is known by its first bytes.
const char kOldPdf[] = "%PDF-1.4\n% an old report\n";

// A tool of poppler-utils, run on a file; its standard output.
QString Poppler(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        qFatal("%s not found: install poppler-utils (sh scripts/install-deps.sh)", qPrintable(tool));
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(tool), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfText(const QString &path)
{
    return Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// The table as pdftotext lays it out: the cells of each line, split where two
// or more blanks stand between them.
TRows Cells(const QString &text)
{
    TRows rows;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QStringList cells = line.trimmed().split(QRegularExpression(QStringLiteral("\\s{2,}")), Qt::SkipEmptyParts);
        if (!cells.isEmpty())
            rows << cells;
    }
    return rows;
}

// The text of each page, as pdftotext ends each with a form feed.
QStringList PdfPages(const QString &path)
{
    QStringList pages = PdfText(path).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast();
    return pages;
}

// The size of each page in points, as pdfinfo tells it.
QList<QSizeF> PageSizes(const QString &path)
{
    static const QRegularExpression size(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    QList<QSizeF> sizes;
    const QString info = Poppler(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1000"), path});
    for (const QRegularExpressionMatch &m : size.globalMatch(info))
        sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    return sizes;
}

struct TWord {
    QString text;
    QRectF box; // in points from the page's top left corner
};

// The words of each page where pdftotext finds them.
QList<QList<TWord>> PageWords(const QString &path)
{
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<QList<TWord>> pages;
    const QString xhtml = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    for (const QString &page : xhtml.split(QStringLiteral("<page ")).mid(1)) {
        QList<TWord> words;
        for (const QRegularExpressionMatch &m : word.globalMatch(page)) {
            const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
            const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
            words.append({m.captured(5).replace(QLatin1String("&amp;"), QLatin1String("&")), QRectF(from, to)});
        }
        pages << words;
    }
    return pages;
}

// Whatever is not readable on a page: a word beyond the report's margins, or
// two words over each other.
QString Unreadable(const QList<TWord> &words, const QSizeF &page)
{
    constexpr double mm = 72 / 25.4;
    const QRectF inside = QRectF(QPointF(0, 0), page).adjusted(14 * mm, 14 * mm, -14 * mm, -14 * mm);
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (!inside.contains(words[i].box))
            return words[i].text + QLatin1String(" beyond the margins");
        const QRectF core = words[i].box.adjusted(0.3, 0.3, -0.3, -0.3);
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            if (core.intersects(words[j].box))
                return words[i].text + QLatin1String(" over ") + words[j].text;
        }
    }
    return {};
}

// Everything the main window shows, to see that a report changed none of it.
QStringList Screen(const TQuelmarMainFm *window)
{
    QStringList shown;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        QString content;
        if (auto *edit = qobject_cast<const QLineEdit *>(w))
            content = edit->text();
        else if (auto *label = qobject_cast<const QLabel *>(w))
            content = label->text();
        else if (auto *bar = qobject_cast<const Quelmar::TTrackBar *>(w))
            content = QString::number(bar->Value(), 'g', 9);
        else if (auto *button = qobject_cast<const QAbstractButton *>(w))
            content = QString::number(button->isChecked());
        shown << w->objectName() + QLatin1Char('=') + content + QString::number(w->isEnabled())
                + QString::number(w->isVisible());
    }
    return shown;
}

// Every field of the estimation state and every text and slider value.
std::uint64_t State(const TQuelmarMainFm *window)
{
    return QuelmarTest::Random::TSession::Digest(0, window->State(), *window);
}

// Answers the next file dialog with a path, or cancels it when the path is
// empty; keeps the file that the dialog suggested.
void AnswerFileDialog(const QString &path, QString *suggested = nullptr)
{
    QTimer::singleShot(0, [path, suggested] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("PDF documents (*.pdf)")});
        if (suggested)
            *suggested = dialog->selectedFiles().value(0);
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept(); // as the Save button does
    });
}

} // namespace

Q_DECLARE_METATYPE(TSession)
using TEstimateChange = std::function<void(Quelmar::TEstimate &)>;
Q_DECLARE_METATYPE(TEstimateChange)

class TestReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The file dialog keeps its folders in the settings: the test's own.
        QStandardPaths::setTestModeEnabled(true);
        InitTestApplication();
        // The recent files of the estimates opened here stay apart from those
        // of other suites running at the same time.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    void factsOfAnEstimate_data();
    void factsOfAnEstimate();
    void figuresOfAScriptedSession_data();
    void figuresOfAScriptedSession();
    void calibrationModeReportsTheCalibration();
    void onePageWithTheWindowAtThePdfsResolution();
    void printedPageIsTheSame();
    void exportAsksForTheFile();
    void failuresLeaveEverythingAsItWas();
    void boxesKeepTheFocus();
    void noPrinterSaysSo();
    void fileMenuAndShortcut();
    void exportReplacesOnlyAPdf_data();
    void exportReplacesOnlyAPdf();
    void commandLineWritesTheReport_data();
    void commandLineWritesTheReport();
    void commandLineFailsWithAReason_data();
    void commandLineFailsWithAReason();
    void commandLineReplacesOnlyAPdf_data();
    void commandLineReplacesOnlyAPdf();
    void commandLineShowsNothing();
    void scenariosCompared_data();
    void scenariosCompared();
    void longNamesWrapInTheirColumns_data();
    void longNamesWrapInTheirColumns();
    void longTableGoesOnOverPages();
    void printedScenariosAreTheSame();
    void windowsReportComparesItsScenarios();

private:
    // An estimate saved after the scope was cut to 80 %, with as many
    // scenarios kept on the way.
    QString savedEstimate(const QString &name, int scenarios = 0)
    {
        TProgram p;
        const Quelmar::TScenarioList kept = keepScenarios(p, ScenarioNames(scenarios));
        p.move(p.main->ScopeTB, 20);
        const QString path = m_dir.filePath(name);
        Quelmar::WriteEstimateFile(path, p.main->Capture(), nullptr, {}, &kept);
        return path;
    }

    // Names of every width the table meets: a short one, one with letters
    // beyond ASCII, numbered ones.
    static QStringList ScenarioNames(int count)
    {
        QStringList names;
        for (int i = 0; i < count; ++i) {
            names << (i == 0       ? QStringLiteral("Später")
                          : i == 1 ? QStringLiteral("B")
                                   : QStringLiteral("Cut %1").arg(i + 1));
        }
        return names;
    }

    // In simulation, the scope cut a little further for each name and the
    // estimate kept under it.
    static Quelmar::TScenarioList keepScenarios(TProgram &p, const QStringList &names)
    {
        p.simulate(p.main->ScopeLockCB, p.main->TimeLockCB);
        Quelmar::TScenarioList scenarios;
        for (qsizetype i = 0; i < names.size(); ++i) {
            p.move(p.main->ScopeTB, float(3 * (i + 1)));
            scenarios.Keep(names[i], p.main->Capture());
        }
        return scenarios;
    }

    QTemporaryDir m_dir;
};

void TestReport::factsOfAnEstimate_data()
{
    QTest::addColumn<TEstimateChange>("change");
    QTest::addColumn<QStringList>("lines"); // the mode, the locks and the note
    QTest::addColumn<TRows>("table");

    // clang-format off
    QTest::newRow("simulation: time and scope moved, a hair more FTE")
        << TEstimateChange{} << QStringList{"Mode: Simulation", "Locked: Quality, Resources", ""}
        << TRows{{"Start date", "3/1/2024", "3/1/2024", "0 days"},
                 {"End date", "6/1/2024", "5/13/2024", "-19 days"},
                 {"Duration", "93 days", "74 days", "-19 days"},
                 {"Scope", "100%", "80%", "-20%"},
                 {"Quality", "40%", "45%", "+5%"},
                 {"Quality description", "Very good", "Good", ""},
                 {"Resources low", "0.0 FTE", "2.0 FTE", "+2.0 FTE"},
                 {"Resources total", "30.0 FTE", "30.0 FTE", "0.0 FTE"},
                 {"Resources high", "30.0 FTE", "29.5 FTE", "-0.5 FTE"},
                 {"Approx. total workdays", "1674 workdays", "1332 workdays", "-342 workdays"}};
    QTest::newRow("simulation: one day later, every lock")
        << TEstimateChange([](Quelmar::TEstimate &e) {
               e.state.DateSelectedDt = double(Day(2024, 6, 2));
               e.state.PT_ProjectDuration = 94;
               e.controls.TimeLockCB = e.controls.ScopeLockCB = true;
           })
        << QStringList{"Mode: Simulation", "Locked: Time, Scope, Quality, Resources", ""}
        << TRows{{"Start date", "3/1/2024", "3/1/2024", "0 days"},
                 {"End date", "6/1/2024", "6/2/2024", "+1 day"},
                 {"Duration", "93 days", "94 days", "+1 day"}};
    QTest::newRow("calibration: the values being set on both sides")
        << TEstimateChange([](Quelmar::TEstimate &e) {
               e.state.Calibrating = true;
               e.state.Simulating = false;
               e.controls.QualityLockCB = e.controls.ResourcesLockCB = false;
           })
        << QStringList{"Mode: Calibration", "Locked: none", "In calibration mode the values being set are the calibration."}
        << TRows{{"Start date", "3/1/2024", "3/1/2024", "0 days"},
                 {"End date", "5/13/2024", "5/13/2024", "0 days"},
                 {"Duration", "74 days", "74 days", "0 days"},
                 {"Scope", "80%", "80%", "0%"},
                 {"Quality", "45%", "45%", "0%"},
                 {"Quality description", "Good", "Good", ""},
                 {"Resources low", "2.0 FTE", "2.0 FTE", "0.0 FTE"},
                 {"Resources total", "30.0 FTE", "30.0 FTE", "0.0 FTE"},
                 {"Resources high", "29.5 FTE", "29.5 FTE", "0.0 FTE"},
                 {"Approx. total workdays", "1332 workdays", "1332 workdays", "0 workdays"}};
    // clang-format on
}

// The report's words and table come from the estimate alone: no window.
void TestReport::factsOfAnEstimate()
{
    QFETCH(TEstimateChange, change);
    QFETCH(QStringList, lines);
    QFETCH(TRows, table);
    Quelmar::SetFormatSettings(Quelmar::TFormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));

    Quelmar::TEstimate e;
    Quelmar::TEstimationState &s = e.state;
    s.Simulating = true;
    s.CalibratedFromDateDt = double(Day(2024, 3, 1));
    s.CalibratedDateSelectedDt = double(Day(2024, 6, 1));
    s.CalibratedProjectDuration = 93;
    s.CalibratedScopePercentage = 100;
    s.CalibratedQualityPercentage = 40;
    s.CalibratedQualityDescription = QStringLiteral("Very good");
    s.CalibratedResourcesHiFTE = s.CalibratedResourcesInFTE = 30;
    s.EfficiencyFactor = 0.6f;
    // The start date edit's time of day is no part of the date.
    e.controls.ProjectStartDE.value = double(Day(2024, 3, 1)) + 0.75;
    s.DateSelectedDt = double(Day(2024, 5, 13));
    s.PT_ProjectDuration = 74;
    s.PT_ScopePercentage = 80;
    s.PT_QualityPercentage = 45;
    s.QualityDescription = QStringLiteral("Good");
    s.ResourcesLowFTE = 2;
    s.PT_ResourcesTotalFTE = 30.04f;
    s.ResourcesHiFTE = 29.5f;
    s.TotalWorkdays = 1332;
    e.controls.QualityLockCB = e.controls.ResourcesLockCB = true;
    if (change)
        change(e);

    const Quelmar::TReportLabels labels{"Calibration", "Simulation", "Time", "Scope", "Quality", "Resources"};
    const Quelmar::TReportFacts facts = Quelmar::ReportFacts(e, labels, QStringLiteral("/plans/q3.quelmar"), kExportedAt);
    QCOMPARE(facts.title, QStringLiteral("Quelmar Basic estimate report"));
    QVERIFY2(facts.exported.startsWith(QLatin1String("Exported: 3/1/2024 2:35")), qPrintable(facts.exported));
    QCOMPARE(facts.file, QStringLiteral("Estimate: q3.quelmar"));
    QCOMPARE((QStringList{facts.mode, facts.locks, facts.note}), lines);
    TRows rows;
    for (const Quelmar::TReportRow &row : facts.rows)
        rows << QStringList{row.parameter, row.calibrated, row.current, row.difference};
    QCOMPARE(rows.size(), 10);
    for (qsizetype i = 0; i < table.size(); ++i)
        QCOMPARE(rows[i], table[i]);
}

void TestReport::figuresOfAScriptedSession_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<TSession>("session");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<TRows>("table");

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);

    // The scope cut to 80 %: the end date moves in by 19 days.
    const TSession scopeCut = [](TProgram &p) {
        p.simulate(p.main->ScopeLockCB, p.main->TimeLockCB);
        p.move(p.main->ScopeTB, 20);
    };
    const auto scopeCutTable = [](const QString &start, const QString &calibratedEnd, const QString &end,
                                  const QString &point) {
        return TRows{
            {"Start date", start, start, "0 days"},
            {"End date", calibratedEnd, end, "-19 days"},
            {"Duration", "93 days", "74 days", "-19 days"},
            {"Scope", "100%", "80%", "-20%"},
            {"Quality", "40%", "40%", "0%"},
            {"Quality description", "Very good", "Very good"},
            {"Resources low", "0" + point + "0 FTE", "0" + point + "0 FTE", "0" + point + "0 FTE"},
            {"Resources total", "30" + point + "0 FTE", "30" + point + "0 FTE", "0" + point + "0 FTE"},
            {"Resources high", "30" + point + "0 FTE", "30" + point + "0 FTE", "0" + point + "0 FTE"},
            {"Approx. total workdays", "1674 workdays", "1332 workdays", "-342 workdays"},
        };
    };
    QTest::newRow("scope cut, en_US") << us << scopeCut
                                      << QStringList{"Exported: 3/1/2024 2:35 PM", "Mode: Simulation",
                                                     "Locked: Quality, Resources"}
                                      << scopeCutTable("3/1/2024", "6/1/2024", "5/13/2024", ".");
    QTest::newRow("scope cut, de_DE") << de << scopeCut
                                      << QStringList{"Exported: 01.03.2024 14:35", "Mode: Simulation",
                                                     "Locked: Quality, Resources"}
                                      << scopeCutTable("01.03.2024", "01.06.2024", "13.05.2024", ",");

    // The end date moved in to 62 days: quality gives way, down to "Bad".
    const TSession qualityGivesWay = [](TProgram &p) {
        p.simulate(p.main->TimeLockCB, p.main->QualityLockCB);
        p.move(p.main->TimeTb, 33);
    };
    QTest::newRow("quality gives way, en_US")
        << us << qualityGivesWay << QStringList{"Locked: Scope, Resources"}
        << TRows{
               {"End date", "6/1/2024", "5/1/2024", "-31 days"},
               {"Duration", "93 days", "62 days", "-31 days"},
               {"Quality", "40%", "10%", "-30%"},
               {"Quality description", "Very good", "Bad"},
               {"Approx. total workdays", "1674 workdays", "1116 workdays", "-558 workdays"},
           };

    // Calibrated with the range 10 to 30, 20 FTE and 28 days; the end date at
    // the end of scale needs 6.0215 FTE, which widens the low end.
    const TSession resourcesGiveWay = [](TProgram &p) {
        TProgram::typeAndTab(p.main->ResourcesLowEd, QStringLiteral("10"));
        p.move(p.main->ResourcesTB, 50);
        p.move(p.main->TimeTb, 70);
        p.simulate(p.main->TimeLockCB, p.main->ResourcesLockCB);
        p.move(p.main->TimeTb, 0);
    };
    const auto resourcesTable = [](const QString &start, const QString &calibratedEnd, const QString &end,
                                   const QString &point) {
        return TRows{
            {"Start date", start, start, "0 days"},
            {"End date", calibratedEnd, end, "+65 days"},
            {"Duration", "28 days", "93 days", "+65 days"},
            {"Scope", "100%", "100%", "0%"},
            {"Quality", "40%", "40%", "0%"},
            {"Quality description", "Very good", "Very good"},
            {"Resources low", "10" + point + "0 FTE", "6" + point + "0 FTE", "-4" + point + "0 FTE"},
            {"Resources total", "20" + point + "0 FTE", "6" + point + "0 FTE", "-14" + point + "0 FTE"},
            {"Resources high", "30" + point + "0 FTE", "30" + point + "0 FTE", "0" + point + "0 FTE"},
            {"Approx. total workdays", "336 workdays", "336 workdays", "0 workdays"},
        };
    };
    QTest::newRow("resources give way, en_US")
        << us << resourcesGiveWay << QStringList{"Exported: 3/1/2024 2:35 PM", "Locked: Scope, Quality"}
        << resourcesTable("3/1/2024", "3/28/2024", "6/1/2024", ".");
    QTest::newRow("resources give way, de_DE")
        << de << resourcesGiveWay << QStringList{"Exported: 01.03.2024 14:35", "Locked: Scope, Quality"}
        << resourcesTable("01.03.2024", "28.03.2024", "01.06.2024", ",");
}

void TestReport::figuresOfAScriptedSession()
{
    QFETCH(QLocale, locale);
    QFETCH(TSession, session);
    QFETCH(QStringList, lines);
    QFETCH(TRows, table);

    TProgram p(Day(2024, 3, 1), locale);
    session(p);
    const QString pdf = m_dir.filePath(QStringLiteral("figures.pdf"));
    QString reason;
    QVERIFY2(Quelmar::WriteReportPdf(*p.main, pdf, m_dir.filePath(QStringLiteral("Office move.quelmar")), kExportedAt,
                                     &reason),
             qPrintable(reason));

    const QString text = PdfText(pdf);
    const TRows cells = Cells(text);
    QVERIFY2(text.contains(QLatin1String("Quelmar Basic estimate report")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("Estimate: Office move.quelmar")), qPrintable(text));
    for (const QString &line : lines)
        QVERIFY2(cells.contains(QStringList{line}), qPrintable(line + QLatin1String(" in\n") + text));
    QVERIFY2(cells.contains(QStringList{"Parameter", "Calibrated", "Current", "Difference"}), qPrintable(text));
    for (const QStringList &row : table)
        QVERIFY2(cells.contains(row), qPrintable(row.join(QLatin1String(" | ")) + QLatin1String(" in\n") + text));
}

// Before any simulation the values being set are the calibration: both
// columns alike, no differences, nothing locked.
void TestReport::calibrationModeReportsTheCalibration()
{
    TProgram p;
    p.move(p.main->ScopeTB, 30);
    const QString pdf = m_dir.filePath(QStringLiteral("calibration.pdf"));
    QString reason;
    QVERIFY2(Quelmar::WriteReportPdf(*p.main, pdf, {}, kExportedAt, &reason), qPrintable(reason));
    const QString text = PdfText(pdf);
    const TRows cells = Cells(text);
    QVERIFY(cells.contains(QStringList{"Mode: Calibration"}));
    QVERIFY(cells.contains(QStringList{"Locked: none"}));
    QVERIFY(!text.contains(QLatin1String("Estimate:")));
    QVERIFY(cells.contains(QStringList{"Scope", "70%", "70%", "0%"}));
    QVERIFY(cells.contains(QStringList{"Duration", "93 days", "93 days", "0 days"}));
    QVERIFY(text.contains(QLatin1String("In calibration mode the values being set are the calibration.")));
}

// A single page, and the window on it as one picture of as many pixels as its
// place on the page holds at 300 pixels an inch: rendered sharp, not enlarged.
void TestReport::onePageWithTheWindowAtThePdfsResolution()
{
    TProgram p;
    p.flipSwitch();
    const QString pdf = m_dir.filePath(QStringLiteral("page.pdf"));
    QString reason;
    QVERIFY2(Quelmar::WriteReportPdf(*p.main, pdf, {}, kExportedAt, &reason), qPrintable(reason));

    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(5), QByteArray("%PDF-"));
    QVERIFY(Poppler(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));

    // "page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio"
    const QStringList images = Poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n')).mid(2);
    const QStringList picture = images.constFirst().simplified().split(QLatin1Char(' '));
    QVERIFY2(images.size() == 2 && images.last().isEmpty(), qPrintable(images.join(QLatin1Char('\n'))));
    const double ratio = picture[3].toDouble() / p.main->width();
    QVERIFY2(ratio > 2.0, qPrintable(picture.join(QLatin1Char(' '))));
    QCOMPARE(picture[4].toInt(), int(std::floor(p.main->height() * ratio)));
    QVERIFY2(std::abs(picture[12].toInt() - 300) <= 1 && std::abs(picture[13].toInt() - 300) <= 1,
             qPrintable(picture.join(QLatin1Char(' '))));
}

// Printed to a PDF printer: the same words and figures as the export.
void TestReport::printedPageIsTheSame()
{
    TProgram p;
    p.simulate(p.main->ScopeLockCB, p.main->TimeLockCB);
    p.move(p.main->ScopeTB, 20);
    const QString exported = m_dir.filePath(QStringLiteral("exported.pdf"));
    const QString printed = m_dir.filePath(QStringLiteral("printed.pdf"));
    QString reason;
    QVERIFY2(Quelmar::WriteReportPdf(*p.main, exported, {}, kExportedAt, &reason), qPrintable(reason));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    QVERIFY2(Quelmar::PrintReportOn(printer, *p.main, {}, kExportedAt, &reason), qPrintable(reason));
    QCOMPARE(Cells(PdfText(printed)), Cells(PdfText(exported)));
    QVERIFY(Poppler(QStringLiteral("pdfinfo"), {printed}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
}

// Export Report asks where to write with a save dialog for PDF files, writes
// there, and a cancelled dialog writes nothing.
void TestReport::exportAsksForTheFile()
{
    TProgram p;
    p.simulate(p.main->ScopeLockCB, p.main->TimeLockCB);
    p.move(p.main->ScopeTB, 20);
    const QStringList screen = Screen(p.main.get());
    const std::uint64_t state = State(p.main.get());
    const QString estimate = m_dir.filePath(QStringLiteral("Office move.quelmar"));
    const QString pdf = m_dir.filePath(QStringLiteral("Office move.pdf"));
    TBoxCloser boxes;
    QString suggested;
    AnswerFileDialog({}, &suggested);
    Quelmar::ExportReport(*p.main, estimate);
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(Screen(p.main.get()), screen);
    QCOMPARE(State(p.main.get()), state);
    // Beside the estimate, named after it.
    QCOMPARE(suggested, pdf);

    // Without the extension the dialog adds it.
    AnswerFileDialog(m_dir.filePath(QStringLiteral("Office move")));
    Quelmar::ExportReport(*p.main, estimate);
    QVERIFY(QFile::exists(pdf));
    QVERIFY(PdfText(pdf).contains(QLatin1String("Estimate: Office move.quelmar")));
    QVERIFY(boxes.seen.isEmpty());
}

// A folder that cannot be written: a message that names the file, the old
// file and the estimate as they were.
void TestReport::failuresLeaveEverythingAsItWas()
{
    TProgram p;
    p.simulate(p.main->ScopeLockCB, p.main->TimeLockCB);
    p.move(p.main->ScopeTB, 20);
    const QStringList screen = Screen(p.main.get());
    const std::uint64_t state = State(p.main.get());

    // A file where the folder should be, a folder that is gone.
    const QString notAFolder = m_dir.filePath(QStringLiteral("plain"));
    QFile plain(notAFolder);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("kept");
    plain.close();
    for (const QString &path : {notAFolder + QStringLiteral("/report.pdf"), m_dir.filePath(QStringLiteral("gone/report.pdf"))}) {
        QString reason;
        QVERIFY(!Quelmar::WriteReportPdf(*p.main, path, {}, kExportedAt, &reason));
        QVERIFY(!reason.isEmpty());
        QVERIFY(!reason.contains(QLatin1Char('\n')));
        QVERIFY(!QFile::exists(path));
    }
    QVERIFY(plain.open(QIODevice::ReadOnly));
    QCOMPARE(plain.readAll(), QByteArray("kept"));
    // A folder where the file should be.
    QString reason;
    QVERIFY(!Quelmar::WriteReportPdf(*p.main, m_dir.path(), {}, kExportedAt, &reason));
    QCOMPARE(reason, QStringLiteral("that is a folder"));
    QVERIFY(QFileInfo(m_dir.path()).isDir());

    TBoxCloser boxes;
    // A folder of the system that takes no new file, not even from root.
    AnswerFileDialog(QStringLiteral("/sys/report.pdf"));
    Quelmar::ExportReport(*p.main, m_dir.filePath(QStringLiteral("estimate.quelmar")));
    QTRY_COMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen.first().icon, QMessageBox::Warning);
    QVERIFY2(boxes.seen.first().text.startsWith(QStringLiteral("The report cannot be written to \u201c/sys/report.pdf\u201d: ")),
             qPrintable(boxes.seen.first().text));
    QVERIFY(!QFile::exists(QStringLiteral("/sys/report.pdf")));
    QCOMPARE(Screen(p.main.get()), screen);
    QCOMPARE(State(p.main.get()), state);
}

// The dialog and the box are part of the export: when they close, the focus
// is where it was, not where the window's activation would put it.
void TestReport::boxesKeepTheFocus()
{
    TProgram p;
    p.main->ScopeTB->setFocus(Qt::TabFocusReason);
    TBoxCloser boxes;
    AnswerFileDialog(QStringLiteral("/sys/report.pdf"));
    Quelmar::ExportReport(*p.main, {});
    QTRY_COMPARE(boxes.seen.size(), 1);
    QTRY_VERIFY(p.main->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), p.main->ScopeTB);
}

void TestReport::noPrinterSaysSo()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("this machine has a printer");
    TProgram p;
    const QStringList screen = Screen(p.main.get());
    TBoxCloser boxes;
    Quelmar::PrintReport(*p.main, {});
    QCOMPARE(boxes.seen.size(), 1);
    QVERIFY(boxes.seen.first().text.startsWith(QLatin1String("No printer is set up")));
    QCOMPARE(Screen(p.main.get()), screen);
}

QByteArray Contents(const QString &path)
{
    if (path.isEmpty())
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Export Report and Print together in the file menu; Ctrl+E exports, also
// from an edit, whose typed range is taken first. The estimate's file is
// named in the report and stays as it was, also when the report was to be
// written over it.
void TestReport::fileMenuAndShortcut()
{
    const QString estimate = savedEstimate(QStringLiteral("Menu.quelmar"));
    const QByteArray saved = Contents(estimate);
    TProgram p;
    QVERIFY(p.main->Document().OpenFile(estimate));

    QStringList items;
    for (const QAction *action : p.main->Document().Menu()->actions())
        items << action->text();
    const qsizetype at = items.indexOf(QStringLiteral("&Export Report\u2026"));
    QVERIFY(at > 0);
    QCOMPARE(items.mid(at - 1, 3), (QStringList{QString(), QStringLiteral("&Export Report\u2026"), QStringLiteral("&Print\u2026")}));
    QAction *exportItem = p.main->Document().Menu()->actions().at(at);
    QCOMPARE(exportItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));

    TBoxCloser boxes;
    p.flipSwitch(); // the range can be typed in calibration mode
    TProgram::click(p.main->ResourcesHighEd);
    p.main->ResourcesHighEd->selectAll();
    QTest::keyClicks(p.main->ResourcesHighEd, QStringLiteral("40"));
    QTest::keyClick(p.main->ResourcesHighEd, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(boxes.dialogsSeen, QStringList{QStringLiteral("Export Report")});
    QCOMPARE(p.state().ResourcesHiFTE, 40.0f);

    const QString pdf = m_dir.filePath(QStringLiteral("Menu.pdf"));
    boxes.fileToChoose = pdf;
    exportItem->trigger();
    QVERIFY(PdfText(pdf).contains(QLatin1String("Estimate: Menu.quelmar")));
    QVERIFY(Cells(PdfText(pdf)).contains(QStringList{"Resources high", "40.0 FTE", "40.0 FTE", "0.0 FTE"}));
    QVERIFY(boxes.seen.isEmpty());

    // The user confirms the dialog's question whether to replace it.
    boxes.fileToChoose.clear();
    boxes.answer = QMessageBox::Yes;
    AnswerFileDialog(estimate);
    exportItem->trigger();
    QCOMPARE(boxes.seen.size(), 2);
    QCOMPARE(boxes.seen.last().text,
             QStringLiteral("The report cannot be written to \u201c%1\u201d: that is the estimate's own file.").arg(estimate));
    QCOMPARE(Contents(estimate), saved);
    QCOMPARE(p.main->Document().FilePath(), estimate);
}

void TestReport::exportReplacesOnlyAPdf_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("before");
    const QByteArray estimate = Contents(savedEstimate(QStringLiteral("Other.quelmar")));
    QTest::newRow("another estimate") << "Other.quelmar" << estimate;
    QTest::newRow("a text file") << "notes.txt" << QByteArray("Ask about the budget.\n");
    QTest::newRow("a PDF") << "old.pdf" << QByteArray(kOldPdf);
}

// Export Report through the real file dialog: the user confirms Qt's question
// whether to replace the file. A file that is not a PDF is then refused with
// a message that says why, and it, the estimate and the window stay as they
// were; a PDF is replaced.
void TestReport::exportReplacesOnlyAPdf()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, before);
    const bool refused = !before.startsWith("%PDF-");
    const QString path = m_dir.filePath(target);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(before), before.size());
    file.close();

    const QString estimate = savedEstimate(QStringLiteral("Open.quelmar"));
    const QByteArray saved = Contents(estimate);
    TProgram p;
    QVERIFY(p.main->Document().OpenFile(estimate));
    const QStringList screen = Screen(p.main.get());
    const std::uint64_t state = State(p.main.get());
    TBoxCloser boxes;
    boxes.answer = QMessageBox::Yes;
    AnswerFileDialog(path);
    Quelmar::ExportReport(*p.main, estimate);
    QTRY_COMPARE(boxes.seen.size(), refused ? 2 : 1);
    QVERIFY2(boxes.seen.first().text.contains(QLatin1String("already exists")), qPrintable(boxes.seen.first().text));
    if (refused) {
        QCOMPARE(boxes.seen.last().icon, QMessageBox::Warning);
        QCOMPARE(boxes.seen.last().text, QStringLiteral("The report cannot be written to \u201c%1\u201d: that file is not a PDF, "
                                                        "and a report replaces only a PDF.")
                                             .arg(path));
        QCOMPARE(Contents(path), before);
    } else {
        QVERIFY(PdfText(path).contains(QLatin1String("Estimate: Open.quelmar")));
    }
    QCOMPARE(Contents(estimate), saved);
    QCOMPARE(Screen(p.main.get()), screen);
    QCOMPARE(State(p.main.get()), state);
}

void TestReport::commandLineWritesTheReport_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<QStringList>("qtOptions");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("scenarios"); // kept in the file
    QTest::addColumn<TRows>("expected");
    QTest::addColumn<int>("pages");
    const TRows fromFile{{"Estimate: Batch.quelmar"}, {"Mode: Simulation"}, {"Scope", "100%", "80%", "-20%"}};
    QTest::newRow("as start-up leaves it") << false << QStringList{} << QStringList{} << 0
                                           << TRows{{"Mode: Calibration"}, {"Scope", "100%", "100%", "0%"}} << 1;
    QTest::newRow("from a file") << true << QStringList{} << QStringList{} << 0 << fromFile << 1;
    QTest::newRow("Qt's option before") << true << QStringList{"-reverse"} << QStringList{} << 0 << fromFile << 1;
    QTest::newRow("a platform named") << true << QStringList{} << QStringList{"QT_QPA_PLATFORM=offscreen"} << 0
                                      << fromFile << 1;
    QTest::newRow("on a display") << true << QStringList{} << QStringList{"DISPLAY=:99"} << 0 << fromFile << 1;
    QTest::newRow("from a file with scenarios")
        << true << QStringList{} << QStringList{} << 3
        << (fromFile + TRows{{"Scenarios compared"}, {"Parameter", "Calibration", "Später", "B", "Cut 3"}, {"Scope", "100%", "97%", "94%", "91%"}, {"-3%", "-6%", "-9%"}})
        << 2;
}

// "QuelmarBasic --report OUT.pdf [FILE]" writes the report and ends with 0,
// silent, with no display: it draws nothing on the screen. A display that is
// named is not used (no X server answers at :99).
void TestReport::commandLineWritesTheReport()
{
    QFETCH(bool, withFile);
    QFETCH(QStringList, qtOptions);
    QFETCH(QStringList, environment);
    QFETCH(int, scenarios);
    QFETCH(TRows, expected);
    QFETCH(int, pages);
    const QString estimate = withFile ? savedEstimate(QStringLiteral("Batch.quelmar"), scenarios) : QString();
    const QByteArray saved = Contents(estimate);
    const QString pdf = m_dir.filePath(QStringLiteral("batch.pdf"));
    QFile::remove(pdf);

    QStringList arguments = qtOptions + QStringList{QStringLiteral("--report"), pdf};
    if (withFile)
        arguments << estimate;
    const TRun run = RunWithoutDisplay(arguments, environment);
    QVERIFY2(run.finished, run.err.constData());
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QByteArray());
    const TRows cells = Cells(PdfText(pdf));
    for (const QStringList &row : expected)
        QVERIFY2(cells.contains(row), qPrintable(row.join(QLatin1String(" | "))));
    QCOMPARE(PdfPages(pdf).size(), pages);
    QCOMPARE(Contents(estimate), saved);
}

void TestReport::commandLineFailsWithAReason_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    const QString estimate = savedEstimate(QStringLiteral("Kept.quelmar"));
    QTest::newRow("folder not writable") << QStringList{"--report", "/sys/report.pdf"}
                                         << "QuelmarBasic: the report cannot be written to \u201c/sys/report.pdf\u201d: ";
    QTest::newRow("no such estimate") << QStringList{"--report", m_dir.filePath("x.pdf"), m_dir.filePath("none.quelmar")}
                                      << "QuelmarBasic: \u201c" + m_dir.filePath("none.quelmar") + "\u201d cannot be opened: ";
    QTest::newRow("over the estimate")
        << QStringList{"--report", estimate, estimate}
        << "QuelmarBasic: the report cannot be written to \u201c" + estimate + "\u201d: that is the estimate's own file";
    const QString contradicting = m_dir.filePath(QStringLiteral("Contradicting.quelmar"));
    if (QFile out(contradicting); out.open(QIODevice::WriteOnly))
        out.write(Changed(Contents(estimate), QStringLiteral("state.PT_ScopePercentage"), 200));
    QTest::newRow("figures that contradict each other")
        << QStringList{"--report", m_dir.filePath("x.pdf"), contradicting}
        << "QuelmarBasic: \u201c" + contradicting + "\u201d cannot be opened: state.PT_ScopePercentage is 200, but the scope slider stands for 80 %";
    // The second of two scenarios named as the first.
    const QString twice = m_dir.filePath(QStringLiteral("Twice.quelmar"));
    if (QFile out(twice); out.open(QIODevice::WriteOnly))
        out.write(Contents(savedEstimate(QStringLiteral("Two.quelmar"), 2)).replace("\"B\"", "\"Später\""));
    QTest::newRow("a scenario the file cannot hold")
        << QStringList{"--report", m_dir.filePath("x.pdf"), twice}
        << "QuelmarBasic: \u201c" + twice + "\u201d cannot be opened: Scenario ";
    QTest::newRow("no file to write") << QStringList{"--report"} << "QuelmarBasic: Missing value after '--report'.";
    QTest::newRow("empty file name") << QStringList{"--report", ""}
                                     << "QuelmarBasic: give the file to write the report to";
}

// A failure, with no display: exit code 1, its reason as the one line of
// standard error, and no file left behind or changed.
void TestReport::commandLineFailsWithAReason()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const QString kept = m_dir.filePath(QStringLiteral("Kept.quelmar"));
    const QByteArray saved = Contents(kept);

    const TRun run = RunWithoutDisplay(arguments);
    QVERIFY2(run.finished, run.err.constData());
    QCOMPARE(run.code, 1);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.startsWith(reason) && err.endsWith(u'\n') && err.count(u'\n') == 1, qPrintable(err));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("x.pdf"))));
    QCOMPARE(Contents(kept), saved);
}

void TestReport::commandLineReplacesOnlyAPdf_data()
{
    QTest::addColumn<QString>("target");    // in the test's folder
    QTest::addColumn<QByteArray>("before"); // its bytes; null: no such file
    QTest::addColumn<bool>("withFile");     // Plan.quelmar, an estimate, given as FILE
    QTest::addColumn<QString>("refusal");   // empty: written
    const QByteArray estimate = Contents(savedEstimate(QStringLiteral("Other.quelmar")));
    const QByteArray oldReport(kOldPdf);
    const QString notPdf = QStringLiteral("that file is not a PDF, and a report replaces only a PDF");
    const QString ownFile = QStringLiteral("that is the estimate's own file");
    // clang-format off
    QTest::newRow("the estimate where the report belongs") << "Plan.quelmar" << estimate << false << notPdf;
    QTest::newRow("the estimate as both") << "Plan.quelmar" << estimate << true << ownFile;
    QTest::newRow("another estimate") << "Other.quelmar" << estimate << true << notPdf;
    QTest::newRow("a text file") << "notes.txt" << QByteArray("Ask about the budget.\n") << true << notPdf;
    QTest::newRow("a text file named .pdf") << "notes.pdf" << QByteArray("%PDF is what we need\n") << true << notPdf;
    QTest::newRow("a PDF") << "old.pdf" << oldReport << true << QString();
    QTest::newRow("a PDF named .txt") << "old.txt" << oldReport << false << QString();
    QTest::newRow("an empty file") << "empty.pdf" << QByteArray("") << true << QString();
    QTest::newRow("a new file") << "new.pdf" << QByteArray() << true << QString();
    // clang-format on
}

// The command line replaces only a PDF, known by its first bytes whatever its
// name, or an empty file: anything else stays as it was, and one line names
// it and says why (status 1). A file that is not there is written.
void TestReport::commandLineReplacesOnlyAPdf()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, before);
    QFETCH(bool, withFile);
    QFETCH(QString, refusal);
    const QString estimate = savedEstimate(QStringLiteral("Plan.quelmar"));
    const QByteArray saved = Contents(estimate);
    const QString path = m_dir.filePath(target);
    if (path == estimate) {
        before = saved;
    } else {
        QFile::remove(path);
        if (!before.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(before), before.size());
        }
    }
    QVERIFY(QFile::exists(path) == !before.isNull());

    QStringList arguments{QStringLiteral("--report"), path};
    if (withFile)
        arguments << estimate;
    const TRun run = RunWithoutDisplay(arguments);
    QVERIFY2(run.finished, run.err.constData());
    if (refusal.isEmpty()) {
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.code, 0);
        QVERIFY(Contents(path).startsWith("%PDF-"));
        QCOMPARE(PdfText(path).contains(QLatin1String("Estimate: Plan.quelmar")), withFile);
    } else {
        QCOMPARE(QString::fromUtf8(run.err),
                 QStringLiteral("QuelmarBasic: the report cannot be written to \u201c%1\u201d: %2\n").arg(path, refusal));
        QCOMPARE(run.code, 1);
        QCOMPARE(Contents(path), before);
    }
    QCOMPARE(Contents(estimate), saved);
}

// The command line's report shows no window and no box, also when it fails.
void TestReport::commandLineShowsNothing()
{
    const QString estimate = savedEstimate(QStringLiteral("Quiet.quelmar"));
    struct TShowWatch : QObject {
        int shown = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
                ++shown;
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    QString reason;
    QVERIFY2(Quelmar::ReportFromCommandLine(m_dir.filePath(QStringLiteral("quiet.pdf")), estimate, &reason), qPrintable(reason));
    QVERIFY(!Quelmar::ReportFromCommandLine(m_dir.filePath(QStringLiteral("q.pdf")), m_dir.filePath(QStringLiteral("none.quelmar")), &reason));
    qApp->removeEventFilter(&watch);
    QCOMPARE(watch.shown, 0);
    QVERIFY(Cells(PdfText(m_dir.filePath(QStringLiteral("quiet.pdf")))).contains(QStringList{"Scope", "100%", "80%", "-20%"}));
}

void TestReport::scenariosCompared_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("scenarios");
    QTest::addColumn<int>("pages");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    // Five scenarios beside the calibration on a page, A4 or Letter.
    QTest::newRow("none, en_US") << us << 0 << 1;
    QTest::newRow("one, en_US") << us << 1 << 2;
    QTest::newRow("one, de_DE") << de << 1 << 2;
    QTest::newRow("five, en_US") << us << 5 << 2;
    QTest::newRow("five, de_DE") << de << 5 << 2;
    QTest::newRow("twenty, en_US") << us << 20 << 5;
    QTest::newRow("twenty, de_DE") << de << 20 << 5;
}

// With scenarios the report goes on after its page as it was, on landscape
// pages: each page shows the row headings and the calibration and some of the
// scenarios, every scenario once and in the user's order, every cell's value
// and difference as the comparison has them, nothing over anything else or
// beyond the margins.
void TestReport::scenariosCompared()
{
    QFETCH(QLocale, locale);
    QFETCH(int, scenarios);
    QFETCH(int, pages);
    TProgram p(Day(2024, 3, 1), locale);
    const QStringList names = ScenarioNames(scenarios);
    const Quelmar::TScenarioList kept = keepScenarios(p, names);
    p.move(p.main->ScopeTB, 50);
    const Quelmar::TEstimate estimate = p.main->Capture();
    const QString pdf = m_dir.filePath(QStringLiteral("scenarios.pdf"));
    const QString alone = m_dir.filePath(QStringLiteral("alone.pdf"));
    QString reason;
    QVERIFY2(Quelmar::WriteReportPdf(*p.main, Quelmar::ReportFacts(estimate, Quelmar::ReportLabels(*p.main), {}, kExportedAt, kept),
                                     pdf, {}, &reason),
             qPrintable(reason));
    QVERIFY2(Quelmar::WriteReportPdf(*p.main, alone, {}, kExportedAt, &reason), qPrintable(reason));

    const QStringList text = PdfPages(pdf);
    QCOMPARE(text.size(), pages);
    QCOMPARE(text.constFirst(), PdfPages(alone).constFirst());
    const QList<QSizeF> sizes = PageSizes(pdf);
    const QList<QList<TWord>> words = PageWords(pdf);
    QCOMPARE(sizes.size(), pages);
    QCOMPARE(words.size(), pages);
    QVERIFY(sizes.constFirst().width() < sizes.constFirst().height());

    const Quelmar::TComparisonTable table = Quelmar::ComparisonTable(estimate, kept.Items());
    QCOMPARE(table.columns, QStringList{"Calibration"} + names);
    const qsizetype scopeRow = table.rows.indexOf(QStringLiteral("Scope"));
    QVERIFY(scopeRow >= 0);
    for (int i = 0; i < scenarios; ++i)
        QCOMPARE(table.cells[scopeRow][i + 1].value, Quelmar::ShownPercentage(97 - 3 * i));

    QStringList shown;
    for (int page = 1; page < pages; ++page) {
        const QString where = QStringLiteral("page %1:\n%2").arg(page + 1).arg(text[page]);
        QVERIFY2(sizes[page].width() > sizes[page].height() && sizes[page].height() == sizes[0].width(), qPrintable(where));
        QCOMPARE(Unreadable(words[page], sizes[page]), QString());
        const TRows cells = Cells(text[page]);
        QCOMPARE(cells.value(0), QStringList{page == 1 ? "Scenarios compared" : "Scenarios compared (continued)"});
        const QStringList header = cells.value(2);
        QVERIFY2(header.mid(0, 2) == (QStringList{"Parameter", "Calibration"}), qPrintable(where));
        QList<qsizetype> columns{0};
        for (const QString &name : header.mid(2))
            columns << table.columns.indexOf(name);
        QVERIFY2(!columns.contains(-1), qPrintable(where));
        shown += header.mid(2);
        // A row's values on one line, its differences on the next.
        for (qsizetype row = 0; row < table.rows.size(); ++row) {
            QStringList values{table.rows[row]};
            QStringList differences;
            for (const qsizetype column : columns) {
                const Quelmar::TComparisonCell &cell = table.cells[row][column];
                if (!cell.value.isEmpty())
                    values << cell.value;
                if (!cell.difference.isEmpty())
                    differences << cell.difference;
            }
            const qsizetype at = cells.indexOf(values);
            QVERIFY2(at > 2, qPrintable(values.join(QLatin1String(" | ")) + QLatin1String(" on ") + where));
            if (!differences.isEmpty())
                QVERIFY2(cells.value(at + 1) == differences,
                         qPrintable(differences.join(QLatin1String(" | ")) + QLatin1String(" on ") + where));
        }
    }
    QCOMPARE(shown, names);
}

namespace {
const QString kLongSentence = QStringLiteral("Everyone from the second floor joins in May, the reports module waits "
                                             "for the autumn, and the budget");
const QString kLongWord = QStringLiteral("Reorganisation-of-the-whole-department-first");
} // namespace

void TestReport::longNamesWrapInTheirColumns_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("pages");
    QCOMPARE(kLongSentence.size(), Quelmar::kScenarioNameLimit);
    QTest::newRow("a sentence and a word, en_US")
        << QLocale(QLocale::English, QLocale::UnitedStates)
        << QStringList{QStringLiteral("Plain"), kLongSentence, kLongWord, QStringLiteral("Last")} << 2;
    // Five names of the longest length side by side on the lower A4 page.
    QStringList longest;
    for (int i = 1; i <= 5; ++i)
        longest << QStringLiteral("%1. %2").arg(i).arg(kLongSentence).left(Quelmar::kScenarioNameLimit).trimmed();
    QTest::newRow("five of the longest, de_DE") << QLocale(QLocale::German, QLocale::Germany) << longest << 2;
}

// A name of the longest length wraps within its column, a word longer than
// the column too: every word shown, each row once, nothing over anything
// else.
void TestReport::longNamesWrapInTheirColumns()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, names);
    QFETCH(int, pages);
    TProgram p(Day(2024, 3, 1), locale);
    const Quelmar::TScenarioList kept = keepScenarios(p, names);
    const Quelmar::TEstimate estimate = p.main->Capture();
    const QString pdf = m_dir.filePath(QStringLiteral("long.pdf"));
    QString reason;
    QVERIFY2(Quelmar::WriteReportPdf(*p.main, Quelmar::ReportFacts(estimate, Quelmar::ReportLabels(*p.main), {}, kExportedAt, kept),
                                     pdf, {}, &reason),
             qPrintable(reason));
    const QList<QList<TWord>> words = PageWords(pdf);
    const QList<QSizeF> sizes = PageSizes(pdf);
    const QStringList text = PdfPages(pdf);
    QCOMPARE(words.size(), pages);
    QCOMPARE(sizes.size(), pages);
    QCOMPARE(text.size(), pages);

    QStringList shown;
    TRows lines;
    for (int page = 1; page < pages; ++page) {
        QCOMPARE(Unreadable(words[page], sizes[page]), QString());
        for (const TWord &w : words[page])
            shown << w.text;
        const TRows cells = Cells(text[page]);
        QVERIFY2(std::any_of(cells.begin(), cells.end(), [](const QStringList &l) { return l.value(0) == QLatin1String("Parameter"); }),
                 qPrintable(text[page]));
        lines += cells;
    }
    for (const QString &name : names) {
        if (name == kLongWord)
            continue;
        for (const QString &part : name.split(QLatin1Char(' ')))
            QVERIFY2(shown.contains(part), qPrintable(part));
    }
    for (const QString &row : Quelmar::ComparisonTable(estimate, kept.Items()).rows) {
        const auto count = std::count_if(lines.begin(), lines.end(), [&](const QStringList &l) { return l.value(0) == row; });
        QVERIFY2(count == 1, qPrintable(QStringLiteral("%1 shown %2 times").arg(row).arg(count)));
    }

    // The long word's pieces, one under the other at its column's right edge.
    if (!names.contains(kLongWord))
        return;
    const QList<TWord> &page = words[1];
    const auto last = std::find_if(page.begin(), page.end(), [](const TWord &w) { return w.text.endsWith(QLatin1String("first")); });
    QVERIFY(last != page.end());
    QString pieces;
    for (const TWord &w : page) {
        if (std::abs(w.box.right() - last->box.right()) < 1 && w.box.top() <= last->box.top())
            pieces += w.text;
    }
    QCOMPARE(pieces, kLongWord);
}

// A table longer than a page, as larger type than the report's own would
// make it: the rows go on over the next page under the headings again, each
// row once, nothing beyond the margins.
void TestReport::longTableGoesOnOverPages()
{
    Quelmar::TComparisonTable table{{"Calibration", "More people", "Less scope"}, {}, {}};
    for (int row = 1; row <= 20; ++row) {
        table.rows << QStringLiteral("Row %1").arg(row);
        table.cells << QList<Quelmar::TComparisonCell>{{QStringLiteral("%1 days").arg(row), {}},
                                                       {QStringLiteral("%1 days").arg(row + 1), QStringLiteral("+1 day")},
                                                       {QStringLiteral("%1 days").arg(row - 1), QStringLiteral("-1 day")}};
    }
    const QString pdf = m_dir.filePath(QStringLiteral("table.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, Quelmar::kReportMargins,
                                         QPageLayout::Millimeter));
        QPainter painter(&writer);
        QVERIFY(Quelmar::PaintComparisonPages(painter, writer, table));
    }
    const QStringList text = PdfPages(pdf);
    const QList<QSizeF> sizes = PageSizes(pdf);
    const QList<QList<TWord>> words = PageWords(pdf);
    QCOMPARE(text.size(), 3); // the first left empty here
    TRows lines;
    for (int page = 1; page < 3; ++page) {
        QVERIFY(sizes[page].width() > sizes[page].height());
        QCOMPARE(Unreadable(words[page], sizes[page]), QString());
        const TRows cells = Cells(text[page]);
        QCOMPARE(cells.value(0), QStringList{page == 1 ? "Scenarios compared" : "Scenarios compared (continued)"});
        QCOMPARE(cells.value(2), (QStringList{"Parameter", "Calibration", "More people", "Less scope"}));
        lines += cells;
    }
    for (int row = 1; row <= 20; ++row) {
        const QStringList values{QStringLiteral("Row %1").arg(row), QStringLiteral("%1 days").arg(row),
                                 QStringLiteral("%1 days").arg(row + 1), QStringLiteral("%1 days").arg(row - 1)};
        QCOMPARE(lines.count(values), 1);
        QCOMPARE(lines.value(lines.indexOf(values) + 1), (QStringList{"+1 day", "-1 day"}));
    }
}

// Printed, the scenarios' pages come out as exported: the same pages, turned
// the same way, every word where the PDF has it within a millimetre.
void TestReport::printedScenariosAreTheSame()
{
    TProgram p(Day(2024, 3, 1), QLocale(QLocale::German, QLocale::Germany));
    const Quelmar::TScenarioList kept = keepScenarios(p, ScenarioNames(8));
    const Quelmar::TReportFacts facts = Quelmar::ReportFacts(p.main->Capture(), Quelmar::ReportLabels(*p.main), {},
                                                             kExportedAt, kept);
    const QString exported = m_dir.filePath(QStringLiteral("exported.pdf"));
    const QString printed = m_dir.filePath(QStringLiteral("printed.pdf"));
    QString reason;
    QVERIFY2(Quelmar::WriteReportPdf(*p.main, facts, exported, {}, &reason), qPrintable(reason));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QVERIFY2(Quelmar::PrintReportOn(printer, *p.main, facts, &reason), qPrintable(reason));
    QCOMPARE(PageSizes(printed), PageSizes(exported));
    const QStringList pages = PdfPages(exported);
    const QStringList printedPages = PdfPages(printed);
    QCOMPARE(printedPages.size(), 3);
    QCOMPARE(printedPages.size(), pages.size());
    const QList<QList<TWord>> words = PageWords(exported);
    const QList<QList<TWord>> printedWords = PageWords(printed);
    constexpr double mm = 72 / 25.4;
    for (qsizetype i = 1; i < pages.size(); ++i) {
        QCOMPARE(Cells(printedPages[i]), Cells(pages[i]));
        QCOMPARE(printedWords[i].size(), words[i].size());
        for (qsizetype w = 0; w < words[i].size(); ++w) {
            const QPointF off = printedWords[i][w].box.topLeft() - words[i][w].box.topLeft();
            QVERIFY2(std::abs(off.x()) <= mm && std::abs(off.y()) <= mm,
                     qPrintable(QStringLiteral("%1 moved by %2, %3 pt").arg(words[i][w].text).arg(off.x()).arg(off.y())));
        }
    }
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    TestReport test;
    return QTest::qExec(&test, argc, argv);
}

// The window's Export Report takes the scenarios the window keeps, in their
// order, after a bring back and a move as before them.
void TestReport::windowsReportComparesItsScenarios()
{
    TProgram p;
    p.simulate(p.main->ScopeLockCB, p.main->TimeLockCB);
    for (const auto &[position, name] : {std::pair{40.0f, "Kept first"}, std::pair{70.0f, "Kept second"}}) {
        p.move(p.main->ScopeTB, position);
        p.main->KeepScenario(QString::fromUtf8(name));
    }
    p.main->BringBackScenario(0);
    p.main->MoveScenario(1, 0);
    TBoxCloser boxes;
    const QString pdf = m_dir.filePath(QStringLiteral("Scenarios.pdf"));
    boxes.fileToChoose = pdf;
    QTest::keyClick(p.main->ScopeTB, Qt::Key_E, Qt::ControlModifier);
    QVERIFY(boxes.seen.isEmpty());
    const QStringList pages = PdfPages(pdf);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[1].contains(QLatin1String("Scenarios compared")));
    const qsizetype second = pages[1].indexOf(QLatin1String("Kept second")), first = pages[1].indexOf(QLatin1String("Kept first"));
    QVERIFY(second >= 0 && first > second);
    const auto scope = [&](qsizetype i) { return Quelmar::ShownPercentage(p.main->Scenarios().At(i).estimate.state.PT_ScopePercentage); };
    QCOMPARE(p.main->Scenarios().At(0).name, QStringLiteral("Kept second"));
    QVERIFY(scope(0) != scope(1));
    QVERIFY2(Cells(pages[1]).contains(QStringList{QStringLiteral("Scope"), QStringLiteral("100%"), scope(0), scope(1)}), qPrintable(pages[1]));
}

#include "tst_report.moc"
