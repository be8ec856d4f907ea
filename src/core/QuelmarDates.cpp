#include "QuelmarDates.h"

#include "QuelmarNumbers.h"
#include "QuelmarText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace Quelmar {

namespace {

__extension__ typedef __int128 Int128;

constexpr std::int64_t kMSecsPerDay = 86400000;
constexpr std::int64_t kMSecsPerHour = 3600000;
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

std::function<TDate()> &TodayProvider()
{
    static std::function<TDate()> provider;
    return provider;
}

std::int64_t Saturate(Int128 v)
{
    if (v > kInt64Max)
        return kInt64Max;
    if (v < kInt64Min)
        return kInt64Min;
    return static_cast<std::int64_t>(v);
}

Int128 FloorDiv(Int128 a, Int128 b)
{
    Int128 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

bool IsLeapYear(std::int64_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(std::int64_t y, int m)
{
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kLengths[m - 1];
}

// Day 0 (30 December 1899) counted from 1 March of year 0, the origin of the
// era arithmetic below.
constexpr std::int64_t kDay0FromMarch1Year0 = 693899;

// Days since 1 March of year 0 of a civil date, any year that fits.
Int128 DaysFromMarch1Year0(Int128 y, int m, Int128 d)
{
    y -= m <= 2 ? 1 : 0;
    const Int128 era = FloorDiv(y, 400);
    const Int128 yoe = y - era * 400;                                   // [0, 399]
    const Int128 doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1; // [0, 365] for a valid day
    const Int128 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;           // [0, 146096]
    return era * 146097 + doe;
}

// The time of day of a date-time as a fraction in [0, 1): the fraction's
// magnitude, whatever the sign of the day.
double TimeOfDay(TDate d)
{
    return std::fabs(d - std::trunc(d));
}

// A whole day with a time of day attached: past day 0 the time counts
// backwards, as the date-time encoding has it.
TDate WithTimeOfDay(std::int64_t day, double timeOfDay)
{
    const double whole = static_cast<double>(day);
    return day >= 0 ? whole + timeOfDay : whole - timeOfDay;
}

QString ZeroPadded(std::int64_t value, int width)
{
    // The magnitude as unsigned, so that the minimum does not overflow.
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                              : static_cast<std::uint64_t>(value);
    QString digits = QString::number(static_cast<qulonglong>(magnitude));
    if (digits.size() < width)
        digits.prepend(QString(width - digits.size(), QLatin1Char('0')));
    if (value < 0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

} // namespace

TDate Today()
{
    const auto &provider = TodayProvider();
    if (provider)
        return provider();
    return static_cast<TDate>(FromQDate(QDate::currentDate()));
}

void SetTodayForTesting(std::function<TDate()> today)
{
    TodayProvider() = std::move(today);
}

std::int64_t DayOf(TDate d)
{
    return Trunc(d);
}

std::int64_t DateTimeToMSecs(TDate d)
{
    if (std::isnan(d))
        return kInt64Min;
    if (std::isinf(d))
        return d > 0 ? kInt64Max : kInt64Min;
    const double day = std::trunc(d);
    // Beyond this the day alone does not fit in milliseconds.
    constexpr double kDayLimit = static_cast<double>(kInt64Max / kMSecsPerDay);
    if (day > kDayLimit)
        return kInt64Max;
    if (day < -kDayLimit)
        return kInt64Min;
    const std::int64_t time = Round(TimeOfDay(d) * static_cast<double>(kMSecsPerDay));
    return Saturate(static_cast<Int128>(static_cast<std::int64_t>(day)) * kMSecsPerDay + time);
}

TDate MSecsToDateTime(std::int64_t ms)
{
    const Int128 day = FloorDiv(ms, kMSecsPerDay);
    const Int128 time = static_cast<Int128>(ms) - day * kMSecsPerDay; // [0, 86400000)
    return WithTimeOfDay(static_cast<std::int64_t>(day),
                         static_cast<double>(static_cast<std::int64_t>(time)) / static_cast<double>(kMSecsPerDay));
}

std::int64_t DaysBetween(TDate a, TDate b)
{
    const std::int64_t msA = DateTimeToMSecs(a);
    const std::int64_t msB = DateTimeToMSecs(b);
    // The distance always fits in 64 unsigned bits.
    const std::uint64_t distance = msA >= msB ? static_cast<std::uint64_t>(msA) - static_cast<std::uint64_t>(msB)
                                              : static_cast<std::uint64_t>(msB) - static_cast<std::uint64_t>(msA);
    return static_cast<std::int64_t>(distance / static_cast<std::uint64_t>(kMSecsPerDay));
}

TDate IncHour(TDate d, std::int64_t hours)
{
    const Int128 ms = static_cast<Int128>(DateTimeToMSecs(d)) + static_cast<Int128>(hours) * kMSecsPerHour;
    return MSecsToDateTime(Saturate(ms));
}

TDate IncMonth(TDate d, int months)
{
    // Whole days of this size have no month arithmetic worth the name (and
    // their day number would not fit); they come back unchanged.
    constexpr double kDayLimit = 4611686018427387904.0; // 2^62
    if (!std::isfinite(d) || std::fabs(d) >= kDayLimit)
        return d;
    const std::int64_t day = DayOf(d);
    const TCivilDate civil = CivilFromDayNumber(day);
    const Int128 monthIndex = static_cast<Int128>(civil.year) * 12 + (civil.month - 1) + months;
    const std::int64_t year = static_cast<std::int64_t>(FloorDiv(monthIndex, 12));
    const int month = static_cast<int>(monthIndex - static_cast<Int128>(year) * 12) + 1;
    const int dayOfMonth = std::min(civil.day, DaysInMonth(year, month));
    return WithTimeOfDay(DayNumberFromCivil(year, month, dayOfMonth), TimeOfDay(d));
}

QDate ToQDate(std::int64_t dayNumber)
{
    constexpr std::int64_t epoch = static_cast<std::int64_t>(kDelphiEpochJulianDay);
    if (dayNumber > kInt64Max - epoch)
        return QDate();
    return QDate::fromJulianDay(dayNumber + epoch);
}

std::int64_t FromQDate(const QDate &date)
{
    // An invalid date has no day number; it gives the same value as Trunc of
    // a NaN.
    if (!date.isValid())
        return kInvalidInteger;
    return date.toJulianDay() - static_cast<std::int64_t>(kDelphiEpochJulianDay);
}

TCivilDate CivilFromDayNumber(std::int64_t dayNumber)
{
    const Int128 z = static_cast<Int128>(dayNumber) + kDay0FromMarch1Year0;
    const Int128 era = FloorDiv(z, 146097);
    const Int128 doe = z - era * 146097;                                      // [0, 146096]
    const Int128 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // [0, 399]
    const Int128 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);               // [0, 365]
    const Int128 mp = (5 * doy + 2) / 153;                                    // [0, 11], March first
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const Int128 year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<std::int64_t>(year), month, day};
}

std::int64_t DayNumberFromCivil(std::int64_t year, int month, int day)
{
    // A month outside 1..12 carries into the year; the day counts on from
    // the first of the month.
    const Int128 monthIndex = static_cast<Int128>(year) * 12 + (static_cast<Int128>(month) - 1);
    const Int128 y = FloorDiv(monthIndex, 12);
    const int m = static_cast<int>(monthIndex - y * 12) + 1;
    return Saturate(DaysFromMarch1Year0(y, m, day) - kDay0FromMarch1Year0);
}

// Pattern letters: d, dd (day), ddd, dddd (English day names), M, MM (month),
// MMM, MMMM (English month names), y to yyyy (the full year, at least four
// digits, astronomical numbering: the year before 1 is 0, then -1, ...).
// Longer runs of a letter are read four at a time. Text between single
// quotes is literal, '' is one quote; every other character is literal.
QString DateToStr(TDate d, const QString &shortDateFormat)
{
    const std::int64_t day = DayOf(d);
    const TCivilDate civil = CivilFromDayNumber(day);
    const QLocale english = QLocale::c();
    // Day 0 was a Saturday; 1 is Monday and 7 Sunday as for QDate.
    const Int128 fromMonday = static_cast<Int128>(day) + 5;
    const int dayOfWeek = static_cast<int>(fromMonday - FloorDiv(fromMonday, 7) * 7) + 1;

    QString out;
    const qsizetype n = shortDateFormat.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = shortDateFormat.at(i);
        if (c == QLatin1Char('\'')) {
            if (i + 1 < n && shortDateFormat.at(i + 1) == QLatin1Char('\'')) {
                out += QLatin1Char('\'');
                i += 2;
                continue;
            }
            ++i;
            while (i < n) {
                if (shortDateFormat.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && shortDateFormat.at(i + 1) == QLatin1Char('\'')) {
                        out += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += shortDateFormat.at(i);
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) {
            int count = 0;
            while (i < n && count < 4 && shortDateFormat.at(i) == c) {
                ++count;
                ++i;
            }
            if (c == QLatin1Char('y')) {
                out += ZeroPadded(civil.year, 4);
            } else if (c == QLatin1Char('d')) {
                if (count <= 2)
                    out += ZeroPadded(civil.day, count);
                else
                    out += english.dayName(dayOfWeek, count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            } else {
                if (count <= 2)
                    out += ZeroPadded(civil.month, count);
                else
                    out += english.monthName(civil.month, count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            }
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString DateToStr(double date)
{
    return DateToStr(date, FormatSettings().shortDateFormat);
}

namespace {

enum class TDateField {
    Day,
    Month,
    Year
};

// The day, month and year of a pattern in the order they stand; a day's name
// (ddd, dddd) is none of them.
QList<TDateField> FieldOrder(const QString &pattern)
{
    QList<TDateField> order;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted) {
            std::optional<TDateField> field;
            if (c == QLatin1Char('d') && run <= 2)
                field = TDateField::Day;
            else if (c == QLatin1Char('M'))
                field = TDateField::Month;
            else if (c == QLatin1Char('y'))
                field = TDateField::Year;
            if (field && !order.contains(*field))
                order << *field;
        }
        i += run;
    }
    return order;
}

// The number a run of decimal digits stands for; nullopt beyond maxDigits.
std::optional<int> DigitsValue(QStringView digits, qsizetype maxDigits)
{
    if (digits.isEmpty() || digits.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const QChar c : digits)
        value = value * 10 + c.digitValue();
    return value;
}

// The month a name stands for in one of the locales, 0 for none.
int MonthOfName(const QString &typed, const QList<QLocale> &locales)
{
    const auto bare = [](QString name) { return name.remove(QLatin1Char('.')).toCaseFolded(); };
    const QString name = bare(typed);
    for (const QLocale &locale : locales) {
        int prefixOf = 0;
        int prefixes = 0;
        for (int month = 1; month <= 12; ++month) {
            for (const QLocale::FormatType format : {QLocale::LongFormat, QLocale::ShortFormat}) {
                if (name == bare(locale.monthName(month, format)) || name == bare(locale.standaloneMonthName(month, format)))
                    return month;
            }
            if (name.size() >= 3 && bare(locale.monthName(month, QLocale::LongFormat)).startsWith(name)) {
                prefixOf = month;
                ++prefixes;
            }
        }
        if (prefixes == 1)
            return prefixOf;
    }
    return 0;
}

} // namespace

QDate ReadTypedDate(const QString &text, const QString &shortDateFormat, const QList<QLocale> &locales,
                    const QDate &reference)
{
    const QList<TDateField> order = FieldOrder(shortDateFormat);
    if (order.size() != 3)
        return {};
    // Runs of digits and runs of letters; everything else separates them.
    QStringList parts;
    bool named = false;
    for (qsizetype i = 0; i < text.size();) {
        const bool digit = text.at(i).isDigit();
        if (!digit && !text.at(i).isLetter()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && (digit ? text.at(end).isDigit() : text.at(end).isLetter()))
            ++end;
        if (!digit) {
            if (named)
                return {};
            named = true;
        }
        parts << text.mid(i, end - i);
        i = end;
    }

    std::optional<int> day;
    std::optional<int> month;
    std::optional<int> year;
    qsizetype yearDigits = 0;
    QList<TDateField> fields = order;
    if (parts.size() == 1 && !named) {
        // Digits alone: two for the day and the month each, the rest the year.
        const QString digits = parts.constFirst();
        const qsizetype yearWidth = digits.size() - 4;
        if (yearWidth != 0 && yearWidth != 2 && yearWidth != 4)
            return {};
        qsizetype at = 0;
        for (const TDateField field : order) {
            const qsizetype width = field == TDateField::Year ? yearWidth : 2;
            const std::optional<int> value = DigitsValue(QStringView(digits).mid(at, width), width);
            at += width;
            if (field == TDateField::Day)
                day = value;
            else if (field == TDateField::Month)
                month = value;
            else if (width > 0) {
                year = value;
                yearDigits = width;
            }
        }
    } else {
        if (parts.size() == 2)
            fields.removeOne(TDateField::Year);
        else if (parts.size() != 3)
            return {};
        // A name is the month wherever it stands; the numbers fill the other
        // fields in the pattern's order.
        if (named)
            fields.removeOne(TDateField::Month);
        for (const QString &part : parts) {
            if (!part.front().isDigit()) {
                month = MonthOfName(part, locales);
                continue;
            }
            const TDateField field = fields.takeFirst();
            if (field == TDateField::Day)
                day = DigitsValue(part, 2);
            else if (field == TDateField::Month)
                month = DigitsValue(part, 2);
            else {
                year = DigitsValue(part, 4);
                yearDigits = part.size();
                if (!year)
                    return {};
            }
        }
    }
    if (!day || !month)
        return {};
    int y = reference.year();
    if (year) {
        y = *year;
        if (yearDigits <= 2) {
            // The nearest year that ends so, within 50 years either way.
            const int base = reference.year() - reference.year() % 100;
            y = base + *year;
            if (y > reference.year() + 50)
                y -= 100;
            else if (y <= reference.year() - 50)
                y += 100;
        }
    }
    return QDate(y, *month, *day);
}

} // namespace Quelmar
