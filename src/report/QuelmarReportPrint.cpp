// The report on paper, through Qt's print dialog.
#include "QuelmarReport.h"

#include "QuelmarBasicMainUn.h"
#include "QuelmarUserAction.h"

#include <QDateTime>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace Quelmar {

bool PrintReportOn(QPrinter &printer, TQuelmarMainFm &window, const QString &estimateFile,
                   const QDateTime &exportedAt, QString *reason)
{
    // Gathers the facts from the window, stamped with the given time, and prints them.
    return PrintReportOn(printer, window, ReportFacts(window, estimateFile, exportedAt), reason);
}

bool PrintReportOn(QPrinter &printer, TQuelmarMainFm &window, const TReportFacts &facts, QString *reason)
{
    // The document name is what the print queue shows for the job.
    printer.setDocName(facts.title);
    // The same page as the PDF: the printer's own margins are narrower.
    printer.setPageMargins(kReportMargins, QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&printer)) {
        *reason = QStringLiteral("the printer %1 cannot be used").arg(QuotedText(printer.printerName()));
        return false;
    }
    // The same layout as the PDF, in the printer's device pixels; PrintReport's HighResolution
    // printer gives its own resolution.
    PaintReport(painter, QRectF(0, 0, printer.width(), printer.height()), facts, window);
    const bool paged = PaintComparisonPages(painter, printer, facts.comparison);
    // end() tells whether the job was finished; a failed end and a page that could not be turned
    // give the same reason.
    if (!painter.end() || !paged) {
        *reason = QStringLiteral("the printer %1 did not take the page").arg(QuotedText(printer.printerName()));
        return false;
    }
    return true;
}

void PrintReport(TQuelmarMainFm &window, const QString &estimateFile)
{
    // Checked before the dialog, so that a computer without printers is pointed to Export Report.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        ShowReportProblem(window, QStringLiteral("No printer is set up on this computer. Export Report writes the "
                                                 "same page to a PDF file."));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, &window);
    // The report offers no page range or selection, so both choices are hidden.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    const bool accepted = RunModal(dialog) == QDialog::Accepted;
    if (!accepted)
        return;
    QString reason;
    if (!PrintReportOn(printer, window, estimateFile, QDateTime::currentDateTime(), &reason))
        ShowReportProblem(window, QStringLiteral("The report cannot be printed: %1.").arg(reason));
}

} // namespace Quelmar
