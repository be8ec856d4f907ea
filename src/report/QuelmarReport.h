#pragma once

#include "QuelmarComparison.h"
#include "QuelmarEstimateFile.h"
#include "QuelmarScenarios.h"

#include <QList>
#include <QMarginsF>
#include <QString>

class QDateTime;
class QFont;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;
class QRectF;
class QWidget;
class TQuelmarMainFm;

namespace Quelmar {

// One line of the report's table: a parameter, its value as calibrated and as
// it stands, and the difference, each with its unit.
using TReportRow = TComparedRow;

// The words and figures of the report, in the user's locale as the window
// shows them. In calibration mode the values being set are the calibration.
struct TReportFacts {
    QString title;
    QString exported;
    QString file; // empty for an estimate without a file
    QString mode;
    QString locks;
    QString note; // empty in simulation mode
    QList<TReportRow> rows;
    // The calibration and the kept scenarios side by side, on pages of their
    // own after the first; no columns without scenarios.
    TComparisonTable comparison;
};

// The page's margins in millimetres, in the PDF and on paper.
constexpr QMarginsF kReportMargins(15, 15, 15, 15);

// What the window shows beside an estimate that the report names: the modes'
// and the parameters' labels.
struct TReportLabels {
    QString calibration, simulation;
    QString time, scope, quality, resources;
};
TReportLabels ReportLabels(const TQuelmarMainFm &window);

// The report of an estimate and its kept scenarios, in the program's format
// settings; the window's overload takes the estimate and the scenarios it
// holds.
TReportFacts ReportFacts(const TEstimate &estimate, const TReportLabels &labels, const QString &estimateFile,
                         const QDateTime &exportedAt, const TScenarioList &scenarios = {});
TReportFacts ReportFacts(const TQuelmarMainFm &window, const QString &estimateFile, const QDateTime &exportedAt);

// A font of the report for a device, in points; without ligatures, so that
// text taken from the PDF reads "ff" and "fi" as letters.
QFont ReportFont(QPaintDevice *device, double points, bool bold);

// Lays the first page out in the painter's device pixels, inside `page`: the
// text as text, the window as a picture rendered for the device's resolution.
void PaintReport(QPainter &painter, const QRectF &page, const TReportFacts &facts, TQuelmarMainFm &window);

// The pages after the first, on the device the painter paints: the scenarios
// compared, landscape, as many scenarios side by side as fit at the report's
// type sizes. Nothing without scenarios. False when the device takes no new
// page.
bool PaintComparisonPages(QPainter &painter, QPagedPaintDevice &device, const TComparisonTable &table);

// Writes the report as a PDF, atomically, over nothing but a PDF or an empty
// file: one page, and the scenarios' pages when there are any. False with a
// reason of one line when it cannot; an existing file is then left as it was.
// The window's overload reports the estimate and the scenarios it holds.
bool WriteReportPdf(TQuelmarMainFm &window, const QString &path, const QString &estimateFile,
                    const QDateTime &exportedAt, QString *reason);
bool WriteReportPdf(TQuelmarMainFm &window, const TReportFacts &facts, const QString &path,
                    const QString &estimateFile, QString *reason);

// Prints the same pages on the printer as it is set up. False with a reason
// of one line when it cannot.
bool PrintReportOn(QPrinter &printer, TQuelmarMainFm &window, const QString &estimateFile,
                   const QDateTime &exportedAt, QString *reason);
bool PrintReportOn(QPrinter &printer, TQuelmarMainFm &window, const TReportFacts &facts, QString *reason);

// The report of an estimate file with its kept scenarios, or of the estimate
// as start-up leaves it when `estimateFile` is empty, written without showing
// a window. False with
// a reason of one line when it cannot.
bool ReportFromCommandLine(const QString &path, const QString &estimateFile, QString *reason);

// The menu's items: they ask where to, write or print, and show a message when
// that fails. A cancelled dialog does nothing. The estimate stays untouched.
void ExportReport(TQuelmarMainFm &window, const QString &estimateFile);
void PrintReport(TQuelmarMainFm &window, const QString &estimateFile);

// What went wrong with a report, in a box over the window.
void ShowReportProblem(QWidget &window, const QString &text);

} // namespace Quelmar
