// The report: one page with the calibration against the estimate as it stands,
// and a picture of the main window, as a PDF file.
#include "QuelmarReport.h"

#include "QuelmarBasicMainUn.h"
#include "QuelmarComparison.h"
#include "QuelmarDates.h"
#include "QuelmarDesktop.h"
#include "QuelmarEstimateFile.h"
#include "QuelmarSaveFile.h"
#include "QuelmarText.h"
#include "QuelmarUserAction.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace Quelmar {

namespace {

// A PDF's pixels per inch: the window's picture is rendered at this resolution
// for the size it gets on the page, so it is drawn pixel for pixel.
constexpr int kPdfResolution = 300;
// A printer's pixels can be finer than a picture needs.
constexpr double kMostPictureRatio = 4.0;

// A report takes the place of a PDF only (known by its first bytes) or of an
// empty file.
QString WhyNotReplaced(const QString &path)
{
    // The five matches the length of the prefix the lambda compares against; the two phrases name
    // the file kinds in the reason the helper gives back.
    return Quelmar::WhyNotReplaced(
        path, 5, [](const QByteArray &start) { return start == "%PDF-"; }, QStringLiteral("a PDF"),
        QStringLiteral("a report"));
}

} // namespace

// Reads the labels as the window shows them at the call, so the report names the modes and the
// parameters in the window's own words.
TReportLabels ReportLabels(const TQuelmarMainFm &w)
{
    return {w.CalibrationLb->text(), w.SimulationLb->text(), w.TimeLb->text(),
            w.ScopeLb->text(), w.QualityLb->text(), w.ResourcesLb->text()};
}

TReportFacts ReportFacts(const TEstimate &e, const TReportLabels &labels, const QString &estimateFile,
                         const QDateTime &exportedAt, const TScenarioList &scenarios)
{
    const TEstimationState &s = e.state;
    TReportFacts facts;
    facts.title = QStringLiteral("Quelmar Basic estimate report");
    // The date goes through the program's date format and the time through the format settings'
    // locale in short form, so both read as they do elsewhere in the program.
    facts.exported = QStringLiteral("Exported: ")
        + DateToStr(TDate(FromQDate(exportedAt.date())))
        + QLatin1Char(' ') + FormatSettings().locale.toString(exportedAt.time(), QLocale::ShortFormat);
    // Without a file this stays empty, and PaintReport skips empty lines, so the page then has no
    // Estimate line.
    if (!estimateFile.isEmpty())
        facts.file = QStringLiteral("Estimate: ") + QFileInfo(estimateFile).fileName();
    facts.mode = QStringLiteral("Mode: ") + (s.Simulating ? labels.simulation : labels.calibration);

    QStringList locked;
    // Listed in the window's order Time, Scope, Quality, Resources, each by its shown label; with
    // none checked the line reads "Locked: none".
    const std::pair<bool, QString> locks[] = {{e.controls.TimeLockCB, labels.time},
                                              {e.controls.ScopeLockCB, labels.scope},
                                              {e.controls.QualityLockCB, labels.quality},
                                              {e.controls.ResourcesLockCB, labels.resources}};
    for (const auto &[checked, title] : locks) {
        if (checked)
            locked << title;
    }
    facts.locks = QStringLiteral("Locked: ") + (locked.isEmpty() ? QStringLiteral("none") : locked.join(QStringLiteral(", ")));

    facts.rows = ComparedRows(CalibrationOf(e), CurrentFigures(e));
    if (!s.Simulating) {
        facts.note = QStringLiteral("In calibration mode the values being set are the calibration.");
    }
    // Without kept scenarios the table stays default-built, and PaintComparisonPages adds no pages
    // for a table with at most the calibration's column.
    if (!scenarios.IsEmpty())
        facts.comparison = ComparisonTable(e, scenarios.Items());
    return facts;
}

TReportFacts ReportFacts(const TQuelmarMainFm &window, const QString &estimateFile, const QDateTime &exportedAt)
{
    // Gathers the estimate, the labels and the kept scenarios from the window itself.
    return ReportFacts(window.Capture(), ReportLabels(window), estimateFile, exportedAt, window.Scenarios());
}

QFont ReportFont(QPaintDevice *device, double points, bool bold)
{
    // Tying the font to the device makes its point size map to that device's pixels: at 300 dpi a
    // 10-point font is about 42 pixels to the em.
    QFont f(QApplication::font(), device);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

void PaintReport(QPainter &painter, const QRectF &page, const TReportFacts &facts, TQuelmarMainFm &window)
{
    QPaintDevice *device = painter.device();
    // Millimetres to device pixels: at the PDF's 300 dpi one millimetre is 300 / 25.4, about 11.8
    // pixels, so every spacing below scales with the device.
    const double perMm = device->logicalDpiY() / 25.4;
    const QFont title = ReportFont(device, 16, true);
    const QFont body = ReportFont(device, 10, false);
    const QFont strong = ReportFont(device, 10, true);
    const QFont small = ReportFont(device, 8.5, false);
    const QColor ink(Qt::black);
    const QColor rule(0xa0, 0xa0, 0xa0);

    // y is the running top edge; line and row both advance it, so the order of their calls fixes
    // the layout from top to bottom.
    double y = page.top();
    const auto line = [&](const QFont &f, const QString &text, double after) {
        const QFontMetricsF metrics(f, device);
        painter.setFont(f);
        painter.setPen(ink);
        painter.drawText(QRectF(page.left(), y, page.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        y += metrics.height() + after;
    };
    line(title, facts.title, 3 * perMm);
    for (const QString &text : {facts.exported, facts.file, facts.mode, facts.locks}) {
        // An empty field, such as the file of an estimate without one, leaves no blank line.
        if (!text.isEmpty())
            line(body, text, 0.8 * perMm);
    }
    y += 4 * perMm;

    // The table: the parameter left, the figures right-aligned in three
    // columns of equal width.
    const double rowHeight = QFontMetricsF(body, device).height() + 2 * perMm;
    // The parameter takes a third of the width and the figures share the rest: on a 180 mm wide
    // page that is about 61.2 mm and 39.6 mm per figure column.
    const double firstColumn = page.width() * 0.34;
    const double column = (page.width() - firstColumn) / 3;
    const double pad = 1.5 * perMm;
    const auto row = [&](const TReportRow &r, const QFont &f) {
        painter.setFont(f);
        painter.setPen(ink);
        const QString cells[] = {r.calibrated, r.current, r.difference};
        painter.drawText(QRectF(page.left() + pad, y, firstColumn - pad, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         r.parameter);
        for (int i = 0; i < 3; ++i) {
            // Each cell ends pad short of its column's right edge, so a right-aligned figure does
            // not touch the next column.
            const QRectF cell(page.left() + firstColumn + i * column, y, column - pad, rowHeight);
            painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, cells[i]);
        }
        y += rowHeight;
        // A grey rule under every row, the header included.
        painter.setPen(QPen(rule, 0.2 * perMm));
        painter.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
    };
    // The header goes through the same lambda in bold, so its titles line up with the figures.
    row({QStringLiteral("Parameter"), QStringLiteral("Calibrated"), QStringLiteral("Current"), QStringLiteral("Difference")},
        strong);
    for (const TReportRow &r : facts.rows)
        row(r, body);
    y += 2 * perMm;
    if (!facts.note.isEmpty())
        line(small, facts.note, 0);
    y += 6 * perMm;

    // The window in the room that is left, pixel for pixel at the device's
    // resolution up to what a picture needs.
    const QFontMetricsF captionMetrics(small, device);
    // What is left once the caption's line and its 2 mm gap are kept free; with no room or an
    // empty client area the page ends without picture or caption.
    const double room = page.bottom() - y - captionMetrics.height() - 2 * perMm;
    const QSizeF windowSize = ClientArea(window).size();
    if (room <= 0 || windowSize.isEmpty())
        return;
    // The tighter of the two fits decides: a 1000 by 700 window with 2100 wide and 1500 high of
    // room gets min(2.1, 2.14) = 2.1.
    const double scale = std::min(page.width() / windowSize.width(), room / windowSize.height());
    const QSizeF shown(std::floor(windowSize.width() * scale), std::floor(windowSize.height() * scale));
    const QRectF target(QPointF(page.left(), y), shown);
    const double ratio = std::min(scale, kMostPictureRatio);
    // Up to four device pixels per window pixel the picture is rendered at its shown size; beyond
    // that at four times the window and stretched by drawImage. Scale 2.1 renders 2100 by 1470;
    // scale 5 on the same window renders 4000 by 2800 for a 5000 by 3500 target.
    const QSize pixels = ratio == scale ? shown.toSize()
                                        : QSize(int(std::lround(windowSize.width() * ratio)),
                                                int(std::lround(windowSize.height() * ratio)));
    painter.drawImage(target, RenderWindow(window, pixels));
    painter.setPen(QPen(rule, 0.2 * perMm));
    painter.setBrush(Qt::NoBrush);
    // A thin frame sets the picture off from a white page.
    painter.drawRect(target);
    y = target.bottom() + 2 * perMm;
    line(small, QStringLiteral("The main window at the export"), 0);
}

bool WriteReportPdf(TQuelmarMainFm &window, const QString &path, const QString &estimateFile,
                    const QDateTime &exportedAt, QString *reason)
{
    return WriteReportPdf(window, ReportFacts(window, estimateFile, exportedAt), path, estimateFile, reason);
}

bool WriteReportPdf(TQuelmarMainFm &window, const TReportFacts &facts, const QString &path,
                    const QString &estimateFile, QString *reason)
{
    const QFileInfo target(path);
    const QFileInfo estimate(estimateFile);
    // With both files present, canonical paths see through links and differing spellings of one
    // file; otherwise the cleaned absolute paths are compared.
    const bool overEstimate = target.exists() && estimate.exists()
        ? target.canonicalFilePath() == estimate.canonicalFilePath()
        : QDir::cleanPath(target.absoluteFilePath()) == QDir::cleanPath(estimate.absoluteFilePath());
    // Refusing before anything is written leaves the estimate's file as it was.
    if (!estimateFile.isEmpty() && overEstimate) {
        *reason = QStringLiteral("that is the estimate's own file");
        return false;
    }
    if (const QString why = WhyNotReplaced(path); !why.isEmpty()) {
        *reason = why;
        return false;
    }
    QByteArray pdf;
    {
        // The whole PDF is made in memory; the braces close the painter's writer and buffer before
        // the bytes go to disk, so nothing is written unless the PDF is complete.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setTitle(facts.title);
        writer.setCreator(QApplication::applicationName());
        // Paper follows the locale: US customary measurement gives Letter, any other A4, both with
        // the same margins.
        const bool letter = FormatSettings().locale.measurementSystem() == QLocale::ImperialUSSystem;
        writer.setPageLayout(QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                                         kReportMargins, QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer)) {
            *reason = QStringLiteral("the PDF could not be made");
            return false;
        }
        PaintReport(painter, QRectF(0, 0, writer.width(), writer.height()), facts, window);
        // The comparison pages follow on the same painter; a page that cannot be turned fails the
        // whole PDF.
        const bool paged = PaintComparisonPages(painter, writer, facts.comparison);
        painter.end();
        if (!paged) {
            *reason = QStringLiteral("the PDF could not be made");
            return false;
        }
    }

    *reason = WriteFileAtomically(path, pdf);
    // WriteFileAtomically gives an empty string on success, so an empty reason is the result true.
    return reason->isEmpty();
}

bool ReportFromCommandLine(const QString &path, const QString &estimateFile, QString *reason)
{
    // A window that is never shown; without an estimate file it keeps the state start-up gives it.
    TQuelmarMainFm window;
    TScenarioList scenarios;
    if (!estimateFile.isEmpty()) {
        try {
            // The estimate and its scenarios are brought into the program's format settings before
            // use; a file error becomes a one-line reason naming the file.
            window.Restore(InLocale(ReadEstimateFile(estimateFile, nullptr, nullptr, &scenarios), FormatSettings()));
            scenarios = InLocale(scenarios, FormatSettings());
        } catch (const EEstimateFileError &error) {
            *reason = QStringLiteral("%1 cannot be opened: %2").arg(QuotedPath(estimateFile), error.message());
            return false;
        }
    }
    // The scenarios read from the file are passed here directly rather than taken from the window.
    const TReportFacts facts = ReportFacts(window.Capture(), ReportLabels(window), estimateFile,
                                           QDateTime::currentDateTime(), scenarios);
    QString why;
    if (WriteReportPdf(window, facts, path, estimateFile, &why))
        return true;
    *reason = QStringLiteral("the report cannot be written to %1: %2").arg(QuotedPath(path), why);
    return false;
}

void ExportReport(TQuelmarMainFm &window, const QString &estimateFile)
{
    // Beside the estimate's file and named after it; else in the documents.
    QString suggested;
    if (estimateFile.isEmpty()) {
        QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        // The home directory stands in when the documents location does not exist.
        if (!documents.exists())
            documents = QDir::home();
        suggested = documents.filePath(QStringLiteral("Estimate report.pdf"));
    } else {
        const QFileInfo estimate(estimateFile);
        // completeBaseName drops only the last suffix: "plan.v2.est" suggests "plan.v2.pdf" in the
        // same folder.
        suggested = estimate.dir().filePath(estimate.completeBaseName() + QStringLiteral(".pdf"));
    }
    QFileDialog dialog(&window, QStringLiteral("Export Report"), suggested, QStringLiteral("PDF documents (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // A name typed without extension gets ".pdf"; selectFile puts the suggestion into the dialog's
    // name field.
    dialog.selectFile(suggested);
    // A cancelled dialog or an empty selection returns without writing anything.
    const bool chosen = RunModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (!chosen)
        return;
    const QString path = dialog.selectedFiles().constFirst();
    QString reason;
    if (!WriteReportPdf(window, path, estimateFile, QDateTime::currentDateTime(), &reason))
        ShowReportProblem(window, QStringLiteral("The report cannot be written to %1: %2.").arg(QuotedPath(path), reason));
}

void ShowReportProblem(QWidget &window, const QString &text)
{
    // Modal over the given window, titled with the application's name, with only an OK button.
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text, QMessageBox::Ok, &window);
    RunModal(box);
}

} // namespace Quelmar
