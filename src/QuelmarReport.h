#pragma once

#include "QuelmarComparison.h"
#include "QuelmarEstimateFile.h"

#include <QList>
#include <QMarginsF>
#include <QString>

class QDateTime;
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

// The report of an estimate, in the program's format settings; the window's
// overload takes the estimate it shows.
TReportFacts ReportFacts(const TEstimate &estimate, const TReportLabels &labels, const QString &estimateFile,
                         const QDateTime &exportedAt);
TReportFacts ReportFacts(const TQuelmarMainFm &window, const QString &estimateFile, const QDateTime &exportedAt);

// Lays the page out in the painter's device pixels, inside `page`: the text as
// text, the window as a picture rendered for the device's resolution.
void PaintReport(QPainter &painter, const QRectF &page, const TReportFacts &facts, TQuelmarMainFm &window);

// Writes the report as a one-page PDF, atomically, over nothing but a PDF or
// an empty file. False with a reason of one line when it cannot; an existing
// file is then left as it was.
bool WriteReportPdf(TQuelmarMainFm &window, const QString &path, const QString &estimateFile,
                    const QDateTime &exportedAt, QString *reason);

// Prints the same page on the printer as it is set up. False with a reason of
// one line when it cannot.
bool PrintReportOn(QPrinter &printer, TQuelmarMainFm &window, const QString &estimateFile,
                   const QDateTime &exportedAt, QString *reason);

// The report of an estimate file, or of the estimate as start-up leaves it
// when `estimateFile` is empty, written without showing a window. False with
// a reason of one line when it cannot.
bool ReportFromCommandLine(const QString &path, const QString &estimateFile, QString *reason);

// The menu's items: they ask where to, write or print, and show a message when
// that fails. A cancelled dialog does nothing. The estimate stays untouched.
void ExportReport(TQuelmarMainFm &window, const QString &estimateFile);
void PrintReport(TQuelmarMainFm &window, const QString &estimateFile);

// What went wrong with a report, in a box over the window.
void ShowReportProblem(QWidget &window, const QString &text);

} // namespace Quelmar
