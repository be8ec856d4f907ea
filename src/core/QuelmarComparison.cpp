// The calibration beside the estimate or beside kept scenarios: the figures
// of a column, their texts as the report and the Scenarios window show them,
// and the table as CSV for a spreadsheet.
#include "QuelmarComparison.h"

#include "QuelmarDates.h"
#include "QuelmarMappings.h"
#include "QuelmarNumbers.h"
#include "QuelmarSaveFile.h"
#include "QuelmarText.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace Quelmar {

namespace {

// The header's first fields, by which a table this program wrote is known.
constexpr char kCsvHeaderStart[] = "Parameter,Unit,Calibration";

// A '+' only for a difference above zero; a negative text already carries its '-', and zero gets
// no sign: Plus(3, "3 days") gives "+3 days", Plus(0, "0 days") stays "0 days".
QString Plus(std::int64_t difference, const QString &text)
{
    return difference > 0 ? QLatin1Char('+') + text : text;
}

QString Days(std::int64_t days)
{
    // Singular only for 1 and -1: "-1 day", but "0 days" and "2 days".
    return IntToStr(days) + (days == 1 || days == -1 ? QStringLiteral(" day") : QStringLiteral(" days"));
}

QString FTE(float fte)
{
    return FormatFTE(fte) + QStringLiteral(" FTE");
}

QString Workdays(std::int64_t workdays)
{
    return IntToStr(workdays) + (workdays == 1 || workdays == -1 ? QStringLiteral(" workday") : QStringLiteral(" workdays"));
}

// A figure as FTE texts show it, in tenths: its sign and its digits without
// the separator and without leading zeros; none for INF and NAN.
std::optional<std::pair<bool, std::string>> Tenths(const QString &shown, const QString &separator)
{
    // Example with separator ",": "-0,5" gives negative true and "05", then "5"; "0,0" gives an
    // empty magnitude, which the arithmetic below takes for zero; a text with any non-digit left,
    // such as an infinity's, gives none.
    QString digits = shown;
    const bool negative = digits.startsWith(QLatin1Char('-'));
    digits.remove(0, negative ? 1 : 0).remove(separator);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    std::string magnitude = digits.toStdString();
    // find_first_not_of gives npos for all zeros; the min with size then erases the whole string
    // instead of failing.
    magnitude.erase(0, std::min(magnitude.find_first_not_of('0'), magnitude.size()));
    return std::pair{negative, magnitude};
}

// Magnitudes as digit strings without leading zeros.
bool Below(const std::string &a, const std::string &b)
{
    // A length test first works only because neither string has leading zeros: "99" is below "100"
    // as it is shorter, and equal lengths compare as text.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::string Sum(const std::string &a, const std::string &b)
{
    std::string sum;
    int carry = 0;
    // Adds from the last digit up, prepending each result digit; the carry keeps the loop going
    // one step past the longer string: "95" + "7" gives "2", then "02", then "102". Two empty
    // strings give an empty sum.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
        const int digit = carry + (i < a.size() ? a[a.size() - 1 - i] - '0' : 0) + (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        sum.insert(sum.begin(), char('0' + digit % 10));
        carry = digit / 10;
    }
    return sum;
}

// a − b for a not below b.
std::string Less(const std::string &a, const std::string &b)
{
    std::string rest;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Borrows from the next digit when a column goes negative: "100" − "7" gives '3' (borrow),
        // '9' (borrow), '0', then "093" stripped to "93"; equal inputs give an empty string.
        int digit = a[a.size() - 1 - i] - '0' - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        borrow = digit < 0 ? 1 : 0;
        rest.insert(rest.begin(), char('0' + digit + 10 * borrow));
    }
    rest.erase(0, std::min(rest.find_first_not_of('0'), rest.size()));
    return rest;
}

// The difference of the two figures as they are shown, with one decimal:
// the texts' own digits subtracted, so that it agrees with them whatever
// lies beyond the decimal shown (14.3 against 14.25, shown "14.3", is no
// difference). None reads without a sign.
QString FTEDifferenceNumber(float calibrated, float current, const QString &separator)
{
    // Both figures are formatted with the same separator so that the digit strings compare column
    // for column.
    const auto from = Tenths(FormatFTE(calibrated, separator), separator);
    const auto to = Tenths(FormatFTE(current, separator), separator);
    if (!from || !to) {
        // An infinity or a NaN has no digits to subtract.
        const double difference = double(current) - double(calibrated);
        // difference > 0 is false for a NaN, so only a positive difference (an infinity included)
        // gets the '+'.
        return Plus(difference > 0 ? 1 : 0, FormatFTE(ToSingle(difference), separator));
    }
    const auto &[fromNegative, fromDigits] = *from;
    const auto &[toNegative, toDigits] = *to;
    // current − calibrated: a sum where the signs differ, else the larger
    // magnitude less the smaller.
    bool negative = toNegative;
    std::string digits;
    // Example: calibrated "1.5", current "-0.5": the signs differ, so "15" + "5" = "20" with the
    // current figure's sign, giving "-2.0". Calibrated "2.0", current "1.5": "15" is below "20",
    // so "20" − "15" = "5", negated, giving "-0.5".
    if (fromNegative != toNegative) {
        digits = Sum(toDigits, fromDigits);
    } else if (Below(toDigits, fromDigits)) {
        digits = Less(fromDigits, toDigits);
        negative = !toNegative;
    } else {
        digits = Less(toDigits, fromDigits);
    }
    // An empty digit string is zero, whichever the signs were, a "-0.0" included; it is written
    // without a sign.
    if (digits.empty())
        return FormatFTE(0.0f, separator);
    // A single digit is padded to "05" so that a zero stands before the separator.
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    // The texts are read as tenths, so the last digit goes after the separator: "123" becomes
    // "12.3" with the separator ".".
    const QString text = QString::fromStdString(digits.substr(0, digits.size() - 1)) + separator + QLatin1Char(digits.back());
    // Past the zero case the result always carries a sign, '+' or '-'.
    return (negative ? QStringLiteral("-") : QStringLiteral("+")) + text;
}

QString FTEDifference(float calibrated, float current)
{
    // Uses the separator from the user's format settings, as the shown FTE texts do.
    return FTEDifferenceNumber(calibrated, current, FormatSettings().decimalSeparator) + QStringLiteral(" FTE");
}

QString Unlocked(const TEstimateControls &c)
{
    QStringList names;
    // Each name is listed when its lock check box is off, in this fixed order.
    const std::pair<bool, QString> locks[] = {{c.TimeLockCB, QStringLiteral("Time")},
                                              {c.ScopeLockCB, QStringLiteral("Scope")},
                                              {c.QualityLockCB, QStringLiteral("Quality")},
                                              {c.ResourcesLockCB, QStringLiteral("Resources")}};
    for (const auto &[locked, name] : locks) {
        if (!locked)
            names << name;
    }
    if (names.isEmpty())
        return QStringLiteral("none");
    const QString last = names.takeLast();
    // One name stands alone; more are joined with commas and the last with "and": Time and Quality
    // unlocked give "Time and Quality", three give "Time, Scope and Quality".
    return names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// A row of the CSV: the parameter, its unit, and how a column's value and its
// difference to the calibration read in a spreadsheet.
struct TCsvRow {
    const char *parameter;
    const char *unit;
    std::function<QString(const TFigures &)> value;
    std::function<QString(const TFigures &calibrated, const TFigures &figures)> difference;
};

// Each builder leaves the parameter null, and named() fills it in; the order of this list is the
// order of the CSV's lines.
QList<TCsvRow> CsvRows()
{
    // A fixed point, not the user's separator, so the table's numbers read the same whatever the
    // settings.
    const QString point = QStringLiteral(".");
    const auto date = [](TDate TFigures::*member) {
        return TCsvRow{nullptr, "date", [member](const TFigures &f) { return IsoDate(DayOf(f.*member)); },
                       [member](const TFigures &c, const TFigures &n) {
                           // Dates are written as ISO days, their difference as a count of days
                           // taken by Sub64 on the day numbers.
                           return IntToStr(Sub64(DayOf(n.*member), DayOf(c.*member)));
                       }};
    };
    const auto whole = [](std::int32_t TFigures::*member, const char *unit) {
        return TCsvRow{nullptr, unit, [member](const TFigures &f) { return IntToStr(f.*member); },
                       [member](const TFigures &c, const TFigures &n) {
                           // Widened to 64 bits before subtracting, so two far-apart 32-bit values
                           // cannot overflow.
                           return IntToStr(std::int64_t(n.*member) - std::int64_t(c.*member));
                       }};
    };
    const auto fte = [point](float TFigures::*member) {
        return TCsvRow{nullptr, "FTE", [member, point](const TFigures &f) { return FormatFTE(f.*member, point); },
                       [member, point](const TFigures &c, const TFigures &n) {
                           QString text = FTEDifferenceNumber(c.*member, n.*member, point);
                           // A positive difference is written without its '+': "+0.5" becomes
                           // "0.5", while "-0.5" keeps its sign.
                           if (text.startsWith(QLatin1Char('+')))
                               text.remove(0, 1);
                           return text;
                       }};
    };
    const auto text = [](QString TFigures::*member) {
        // Text rows have no unit, and their difference cell is empty.
        return TCsvRow{nullptr, "", [member](const TFigures &f) { return f.*member; },
                       [](const TFigures &, const TFigures &) { return QString(); }};
    };
    const auto named = [](const char *parameter, TCsvRow row) {
        row.parameter = parameter;
        return row;
    };
    return {
        named("Start date", date(&TFigures::start)),
        named("End date", date(&TFigures::end)),
        named("Duration", whole(&TFigures::duration, "days")),
        named("Scope", whole(&TFigures::scope, "%")),
        named("Quality", whole(&TFigures::quality, "%")),
        named("Quality description", text(&TFigures::description)),
        named("Resources low", fte(&TFigures::low)),
        named("Resources total", fte(&TFigures::total)),
        named("Resources high", fte(&TFigures::high)),
        named("Approx. total workdays", whole(&TFigures::workdays, "workdays")),
        named("Unlocked", text(&TFigures::unlocked)),
    };
}

} // namespace

TFigures CurrentFigures(const TEstimate &e)
{
    const TEstimationState &s = e.state;
    // The start is the start date edit's value cut to its whole day; Unlocked lists the lock check
    // boxes that are off.
    return {TDate(DayOf(e.controls.ProjectStartDE.value)),
            s.DateSelectedDt,
            s.PT_ProjectDuration,
            s.PT_ScopePercentage,
            s.PT_QualityPercentage,
            s.QualityDescription,
            s.ResourcesLowFTE,
            s.PT_ResourcesTotalFTE,
            s.ResourcesHiFTE,
            s.TotalWorkdays,
            Unlocked(e.controls)};
}

TFigures CalibrationFigures(const TEstimationState &s)
{
    // Total workdays are not stored with the calibration: they are worked out from the calibrated
    // duration, the calibrated FTE and the efficiency factor. Unlocked is empty.
    return {s.CalibratedFromDateDt,
            s.CalibratedDateSelectedDt,
            s.CalibratedProjectDuration,
            s.CalibratedScopePercentage,
            s.CalibratedQualityPercentage,
            s.CalibratedQualityDescription,
            s.CalibratedResourcesLowFTE,
            s.CalibratedResourcesInFTE,
            s.CalibratedResourcesHiFTE,
            TotalWorkdaysFor(s.CalibratedProjectDuration, s.CalibratedResourcesInFTE, s.EfficiencyFactor),
            {}};
}

TFigures CalibrationOf(const TEstimate &estimate)
{
    // While simulating, the calibration stored in the state; otherwise the current figures serve
    // as the calibration, without the Unlocked text, so in either case the calibration's Unlocked
    // text is empty.
    if (estimate.state.Simulating)
        return CalibrationFigures(estimate.state);
    TFigures figures = CurrentFigures(estimate);
    figures.unlocked.clear();
    return figures;
}

QList<TComparedRow> ComparedRows(const TFigures &c, const TFigures &n)
{
    // Each row holds the calibrated text, the current text and the difference; a positive
    // difference gets '+', for example start dates two days apart give "+2 days".
    const auto days = [](std::int64_t from, std::int64_t to) {
        const std::int64_t difference = Sub64(to, from);
        return Plus(difference, Days(difference));
    };
    const auto percent = [](std::int32_t from, std::int32_t to) {
        const std::int64_t difference = std::int64_t(to) - std::int64_t(from);
        return Plus(difference, ShownPercentage(difference));
    };
    const auto fte = [](const QString &name, float from, float to) {
        return TComparedRow{name, FTE(from), FTE(to), FTEDifference(from, to)};
    };
    const std::int64_t workdays = std::int64_t(n.workdays) - std::int64_t(c.workdays);
    // No Unlocked row here: ComparisonTable appends it after these, and it indexes cells by this
    // order.
    return {
        {QStringLiteral("Start date"), DateToStr(c.start), DateToStr(n.start), days(DayOf(c.start), DayOf(n.start))},
        {QStringLiteral("End date"), DateToStr(c.end), DateToStr(n.end), days(DayOf(c.end), DayOf(n.end))},
        {QStringLiteral("Duration"), Days(c.duration), Days(n.duration), days(c.duration, n.duration)},
        {QStringLiteral("Scope"), ShownPercentage(c.scope), ShownPercentage(n.scope), percent(c.scope, n.scope)},
        {QStringLiteral("Quality"), ShownPercentage(c.quality), ShownPercentage(n.quality), percent(c.quality, n.quality)},
        {QStringLiteral("Quality description"), c.description, n.description, {}},
        fte(QStringLiteral("Resources low"), c.low, n.low),
        fte(QStringLiteral("Resources total"), c.total, n.total),
        fte(QStringLiteral("Resources high"), c.high, n.high),
        {QStringLiteral("Approx. total workdays"), Workdays(c.workdays), Workdays(n.workdays),
         Plus(workdays, Workdays(workdays))},
    };
}

TComparisonTable ComparisonTable(const TEstimate &estimate, const QList<TScenario> &scenarios)
{
    const TFigures calibration = CalibrationOf(estimate);
    TComparisonTable table;
    table.columns << QStringLiteral("Calibration");
    // The calibration compared with itself gives one row per parameter; only its calibrated text
    // fills the first column, with no difference.
    const QList<TComparedRow> own = ComparedRows(calibration, calibration);
    for (const TComparedRow &row : own) {
        table.rows << row.parameter;
        table.cells.append({{row.calibrated, {}}});
    }
    table.rows << QStringLiteral("Unlocked");
    // The Unlocked row comes last, so cells.last() below always addresses it.
    table.cells.append({{calibration.unlocked, {}}});
    for (const TScenario &scenario : scenarios) {
        table.columns << scenario.name;
        const TFigures figures = CurrentFigures(scenario.estimate);
        const QList<TComparedRow> rows = ComparedRows(calibration, figures);
        // Each scenario adds one cell, value and difference, to every row, so every row keeps one
        // cell per column.
        for (qsizetype r = 0; r < rows.size(); ++r)
            table.cells[r].append({rows[r].current, rows[r].difference});
        table.cells.last().append({figures.unlocked, {}});
    }
    return table;
}

QString CsvField(const QString &text)
{
    // Quoting only where a comma, quote or line break would break the field: a"b,c becomes
    // "a""b,c", while plain text stays unquoted.
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\r'))
        && !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvName(const QString &name)
{
    // A spreadsheet runs a cell that begins so as a formula: a name from a
    // file someone else wrote could run one; the apostrophe keeps it text.
    static const QString formulaStarts = QStringLiteral("=+-@");
    const bool formula = !name.isEmpty() && formulaStarts.contains(name.front());
    return CsvField(formula ? QLatin1Char('\'') + name : name);
}

QByteArray ComparisonCsv(const TEstimate &estimate, const QList<TScenario> &scenarios)
{
    const TFigures calibration = CalibrationOf(estimate);
    QList<TFigures> columns;
    for (const TScenario &scenario : scenarios)
        columns.append(CurrentFigures(scenario.estimate));
    const QString lineEnd = QStringLiteral("\r\n");
    // The header: the fixed fields, then two per scenario, its name and its name with "
    // difference".
    QString csv = QLatin1String(kCsvHeaderStart);
    for (const TScenario &scenario : scenarios)
        csv += QLatin1Char(',') + CsvName(scenario.name) + QLatin1Char(',') + CsvName(scenario.name + QStringLiteral(" difference"));
    csv += lineEnd;
    for (const TCsvRow &row : CsvRows()) {
        // Parameter and unit are fixed texts without commas and go in as they are; values pass
        // through CsvField.
        csv += QLatin1String(row.parameter) + QLatin1Char(',') + QLatin1String(row.unit) + QLatin1Char(',')
            + CsvField(row.value(calibration));
        for (const TFigures &figures : columns)
            csv += QLatin1Char(',') + CsvField(row.value(figures)) + QLatin1Char(',') + CsvField(row.difference(calibration, figures));
        // Lines end in CR LF, and the whole text is encoded as UTF-8.
        csv += lineEnd;
    }
    return csv.toUtf8();
}

QString WhyNotReplacedByCsv(const QString &path)
{
    const QByteArray header(kCsvHeaderStart);
    const auto table = [&header](const QByteArray &start) {
        // Accepts a file's opening bytes that start with the header and go on with nothing, with a
        // comma (scenario columns) or with CR (the line end this writer uses):
        // "Parameter,Unit,CalibrationX" is not taken for a table.
        return start.startsWith(header) && (start.size() == header.size() || start.endsWith(',') || start.endsWith('\r'));
    };
    // The length given is one byte past the header: room for the one character the test looks at
    // after it.
    return WhyNotReplaced(path, header.size() + 1, table, QStringLiteral("a comparison table"), QStringLiteral("a table"));
}

QString WriteComparisonCsv(const QString &path, const TEstimate &estimate, const QList<TScenario> &scenarios)
{
    // A non-empty reason means the path holds something this program did not write as a table:
    // nothing is built or written, and the reason is returned.
    if (const QString why = WhyNotReplacedByCsv(path); !why.isEmpty())
        return why;
    return WriteFileAtomically(path, ComparisonCsv(estimate, scenarios));
}

} // namespace Quelmar
