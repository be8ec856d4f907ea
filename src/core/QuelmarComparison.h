#pragma once

#include "QuelmarEstimateFile.h"
#include "QuelmarScenarios.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace Quelmar {

// What one column of a comparison shows: the parameters as calibrated or as
// an estimate stands.
struct TFigures {
    TDate start;
    TDate end;
    std::int32_t duration;
    std::int32_t scope;
    std::int32_t quality;
    QString description;
    float low;
    float total;
    float high;
    std::int32_t workdays;
    // The sliders left unlocked, "Scope and Time"; empty for a calibration.
    QString unlocked;
};

TFigures CurrentFigures(const TEstimate &estimate);
TFigures CalibrationFigures(const TEstimationState &state);
// What an estimate is compared with: its calibration in simulation mode, in
// calibration mode the values being set.
TFigures CalibrationOf(const TEstimate &estimate);

// One parameter as calibrated and as it stands, and the difference, each with
// its unit, in the program's locale: "+3 days", "-5%", "+0.5 FTE".
struct TComparedRow {
    QString parameter;
    QString calibrated;
    QString current;
    QString difference;
};
// The report's rows, start date to workdays (the unlocked pair is not among
// them).
QList<TComparedRow> ComparedRows(const TFigures &calibrated, const TFigures &current);

// The calibration and each scenario side by side, in the program's locale.
struct TComparisonCell {
    QString value;
    QString difference; // to the calibration; empty in its own column
};
struct TComparisonTable {
    QStringList columns;                 // "Calibration", then each scenario's name
    QStringList rows;                    // "Start date" ... "Approx. total workdays", "Unlocked"
    QList<QList<TComparisonCell>> cells; // cells[row][column]
};
TComparisonTable ComparisonTable(const TEstimate &estimate, const QList<TScenario> &scenarios);

// The same table as CSV (RFC 4180, UTF-8 without a byte order mark, CRLF):
// a header row "Parameter,Unit,Calibration,<name>,<name> difference,...",
// then a row per parameter. Numbers with a point and no grouping, dates as
// YYYY-MM-DD, differences as plain signed numbers, whatever the locale.
QByteArray ComparisonCsv(const TEstimate &estimate, const QList<TScenario> &scenarios);
// A field as CSV writes it: quoted, quotes doubled, when it holds a comma, a
// quote, a CR or an LF.
QString CsvField(const QString &text);
// A scenario's name as a field: one that a spreadsheet would take for a
// formula (it begins with =, +, - or @) begins with an apostrophe.
QString CsvName(const QString &name);

// A table takes the place of nothing, of an empty file or of a table this
// program wrote (its first line begins with the header's first fields):
// anything else is someone's work. Empty when the path is free, else the
// reason in one line ("that file is not a comparison table...").
QString WhyNotReplacedByCsv(const QString &path);
// Writes the table atomically where WhyNotReplacedByCsv allows. Empty when
// written, else the reason in one line; an existing file is then left as it
// was.
[[nodiscard]] QString WriteComparisonCsv(const QString &path, const TEstimate &estimate,
                                         const QList<TScenario> &scenarios);

} // namespace Quelmar
