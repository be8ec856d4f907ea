/*
 * Turns slider positions into dates, percentages and FTE totals and back, and derives the resource
 * split, calibration factor and total workdays from them. The functions are stateless and
 * independent, so the window and the check of an opened estimate get the same figures from the
 * same inputs. Time is counted in whole days of 24 hours from a whole start day. The inverse
 * mappings return a value before any clamp, and SliderClamp applies the clamp.
 */
#include "QuelmarMappings.h"

#include "QuelmarNumbers.h"

#include <cmath>
#include <limits>

namespace Quelmar {

namespace {

constexpr std::int32_t kHoursPerDay = 24;
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// Totals that do not fit the 32-bit field stand at its ends; NaN gives 0.
std::int32_t SaturatedTotal(double workdays)
{
    // NaN is tested first because every comparison with it is false, so it would otherwise reach
    // Round.
    if (std::isnan(workdays))
        return 0;
    // Inclusive ends: 3e9 workdays gives the 32-bit maximum.
    if (workdays >= double(kInt32Max))
        return std::int32_t(kInt32Max);
    if (workdays <= double(kInt32Min))
        return std::int32_t(kInt32Min);
    return Low32(Round(workdays));
}

} // namespace

float SliderClamp(float value, float min, float max)
{
    // Written as a negation so that a NaN, which fails every comparison, lands at min as well.
    if (!(value >= min))
        return min;
    return value > max ? max : value;
}

TDate EndDateFromTimeSlider(std::int64_t startDay, TDate endOfScale, float value, float min, float max)
{
    const TDate start = TDate(startDay);
    const std::int32_t scaleDays = Low32(DaysBetween(endOfScale, start));
    // Counts steps down from max: on a 0–100 scale of 100 days, value 75 gives 25 steps, so 25
    // days or 600 hours after the start. Value max gives the start itself.
    const std::int32_t stepsAboveBottom = Low32(Round(double(max) - double(value)));
    const std::int32_t scale = Low32(Round(double(max) - double(min)));
    // A zero-width slider would divide by zero, so it maps every value to the start.
    if (scale == 0)
        return start;
    // Whole days first, then hours: the division comes before the ×24.
    const std::int32_t hours = Mul32(Div32(Mul32(scaleDays, stepsAboveBottom), scale), kHoursPerDay);
    return IncHour(start, hours);
}

std::int32_t DurationFromDates(TDate endDate, std::int64_t startDay)
{
    // The same day for start and end gives a duration of 1.
    return Add32(Low32(DaysBetween(endDate, TDate(startDay))), 1);
}

TDate EndDateForDuration(std::int64_t startDay, std::int32_t duration)
{
    // Duration 1 keeps the start day, and duration 0 goes 24 hours before it.
    return IncHour(TDate(startDay), Mul32(Sub32(duration, 1), kHoursPerDay));
}

float TimeSliderValueForDuration(std::int64_t startDay, TDate endOfScale, std::int32_t duration, float min, float max)
{
    const double top = max;
    const double bottom = min;
    const std::int64_t scale = Round(top - bottom);
    const std::int32_t scaleDays = Low32(DaysBetween(endOfScale, TDate(startDay)));
    // Duration 50 on a 0–100 slider with 99 scale days gives 50·100/100 = 50 from the bottom, so a
    // value of 50.
    const std::int64_t fromBottom = Div64(Mul64(duration, scale), Add32(scaleDays, 1));
    return ToSingle((top - bottom) - double(fromBottom));
}

std::int32_t ScopePercentageFromSlider(float value, float max)
{
    // Value 30 with max 100 gives 100 − 3000/100 = 70 percent.
    return Low32(Sub64(100, Div64(Mul64(Round(value), 100), Round(max))));
}

std::int32_t QualityPercentageFromSlider(float value, float max)
{
    // Rounded to hundredths, then cut to a whole number.
    const std::int32_t hundredths = Low32(Round(double(value) * 100.0));
    return Low32(Sub64(100, Div64(hundredths, Round(max))));
}

float SliderValueForPercentage(std::int32_t percentage, float min, float max)
{
    const double span = double(max) - double(min);
    // This is the inverse of the scope mapping: 70 percent on 0–100 gives 70 from the top, so a
    // value of 30.
    const std::int64_t fromTop = Div64(Mul64(percentage, Round(span)), 100);
    return ToSingle(span - double(fromTop));
}

QString QualityText(std::int32_t percentage)
{
    struct Band {
        std::int32_t upTo;
        const char *text;
    };
    static constexpr Band kBands[] = {
        {9, "Very bad"},
        {19, "Bad"},
        {29, "Acceptable"},
        {39, "Good"},
        {59, "Very good"},
        {79, "Excellent"},
        {100, "Extremely high"},
    };
    // Bands are tried in order and the first upper bound at or above the percentage wins, so 45
    // gives "Very good". Anything below 0 or above 100 gives "Unknown".
    if (percentage < 0)
        return QStringLiteral("Unknown");
    for (const Band &band : kBands) {
        if (percentage <= band.upTo)
            return QString::fromLatin1(band.text);
    }
    return QStringLiteral("Unknown");
}

float ResourcesMiddle(float low, float high)
{
    return ToSingle(double(low) + (double(high) - double(low)) / 2.0);
}

float ResourcesTotalFromSlider(float low, float high, float value, float min, float max)
{
    const std::int64_t stepsFromBottom = Round(double(max) - double(value));
    const std::int64_t scale = Round(double(max) - double(min));
    // Value max gives low, and value min gives high.
    return ToSingle((double(high) - double(low)) * double(stepsFromBottom) / double(scale) + double(low));
}

float ResourceSliderValueForFTE(float total, float low, float high, float min, float max)
{
    // A total equal to high gives 0, and one equal to low gives max − min.
    const double fromTop = (double(high) - double(total)) / (double(high) - double(low)) * (double(max) - double(min));
    // Equal ends give NaN or an infinity, which the slider puts at Min.
    return float(Round(fromTop));
}

bool RangeRefused(float high, float low)
{
    // High 2.4 against low 2.6 rounds to 2 < 3, so the range is refused.
    return Round(high) < Round(low);
}

TResourceParts SplitResources(float totalFTE, std::int32_t qualityPercentage)
{
    const double total = totalFTE;
    // Progress is whatever the rounded quality leaves, so 10 FTE at 30 percent splits into 3 and
    // 7.
    const float quality = ToSingle(total * double(qualityPercentage) / 100.0);
    return {quality, ToSingle(total - double(quality))};
}

double CalibrationFactor(std::int32_t duration, float progressPart, std::int32_t scopePercentage)
{
    return double(duration) * double(progressPart) / double(scopePercentage);
}

std::int32_t TotalWorkdaysFor(std::int32_t days, float totalFTE, float efficiencyFactor)
{
    // Short projects count their weekdays, one per full-time person; longer
    // ones the share of calendar days that the efficiency factor gives.
    const double fte = totalFTE;
    // 10 days at 2 FTE gives (10−2)·2 = 16. 30 days at 2 FTE and 0.6 gives 36. Zero or negative
    // days take the last branch.
    if (days >= 1 && days <= 6)
        return SaturatedTotal(double(days) * fte);
    if (days >= 7 && days <= 13)
        return SaturatedTotal(double(days - 2) * fte);
    if (days >= 14 && days <= 20)
        return SaturatedTotal(double(days - 4) * fte);
    return SaturatedTotal(double(days) * fte * double(efficiencyFactor));
}

float WorkdaysBarValue(std::int32_t total, std::int32_t scale, float min, float max)
{
    const double high = scale;
    // A total of 50 on a scale of 200 gives a share of 0.75, 75 steps from the right, so 25 on a
    // 0–100 bar.
    const double share = (high - double(total)) / high;
    const std::int64_t fromRight = Round(share * (double(max) - double(min)));
    return ToSingle(double(max) - double(fromRight));
}

} // namespace Quelmar
