#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <functional>

namespace Quelmar {

// A date-time as a count of days since 30 December 1899, the fraction being
// the time of day.
using TDate = double;

inline constexpr TDate kDelphiEpochJulianDay = 2415019; // QDate julian day of day 0

// The current local date at midnight. Everything in the program asks this one
// function; tests fix the day with SetTodayForTesting.
TDate Today();
// Replaces the source of Today(); an empty function restores the clock.
void SetTodayForTesting(std::function<TDate()> today);

// The whole-day part of a date-time, cut toward zero.
std::int64_t DayOf(TDate d);

// Whole milliseconds of a date-time: day number × 86400000 plus the time of
// day rounded to the millisecond (saturated at the 64-bit range).
std::int64_t DateTimeToMSecs(TDate d);
TDate MSecsToDateTime(std::int64_t ms);

// Whole days between two date-times, whatever their order.
std::int64_t DaysBetween(TDate a, TDate b);
// d moved by n hours.
TDate IncHour(TDate d, std::int64_t hours);
// d moved by n calendar months, the day cut to the target month's length.
TDate IncMonth(TDate d, int months);

// Conversions to and from Qt's date for whole days (QDate covers the years
// Qt supports; outside that range the result is an invalid QDate).
QDate ToQDate(std::int64_t dayNumber);
std::int64_t FromQDate(const QDate &date);

// Year, month and day of a whole day number, proleptic Gregorian, any year.
struct TCivilDate {
    std::int64_t year;
    int month;
    int day;
};
TCivilDate CivilFromDayNumber(std::int64_t dayNumber);
std::int64_t DayNumberFromCivil(std::int64_t year, int month, int day);

// d written with the given short date pattern (Qt's pattern letters d, dd,
// M, MM, yyyy; text in single quotes is literal).
QString DateToStr(TDate d, const QString &shortDateFormat);

// A date typed whole in the order of day, month and year of a short date
// pattern: with any separators ("1/5/2027", "5 Jan 2027", "5.1.2027") or as
// digits alone in the pattern's widths ("01052027", "010527", "0105"). The
// month is a number, or a name of one of the locales (in full, abbreviated or
// its first three letters or more); a year of one or two digits is the year
// so ending nearest to the reference, within 50 years; without a year the
// reference's year. An invalid date for any other text.
QDate ReadTypedDate(const QString &text, const QString &shortDateFormat, const QList<QLocale> &locales,
                    const QDate &reference);

} // namespace Quelmar
