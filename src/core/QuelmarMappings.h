#pragma once

#include "QuelmarDates.h"

#include <QString>

#include <cstdint>

namespace Quelmar {

// The arithmetic of the window's mappings between its sliders and the figures
// they stand for, and of the figures derived from others. The window computes
// with these, and so does the check of an opened estimate. A slider's Min and
// Max are passed in: the window's are 0 and 100.

// Where the program's setter leaves a value on a slider: a NaN and anything
// below Min at Min, anything above Max at Max.
float SliderClamp(float value, float min, float max);

// Time. The start date is a whole day; the end date is whole days after it.
// The end date that the time slider's value stands for, with the end of scale
// at its top end.
TDate EndDateFromTimeSlider(std::int64_t startDay, TDate endOfScale, float value, float min, float max);
// The duration from the start to the end date, both days counted, whatever
// their order.
std::int32_t DurationFromDates(TDate endDate, std::int64_t startDay);
// The end date that a duration gives (before the start for a duration below 1).
TDate EndDateForDuration(std::int64_t startDay, std::int32_t duration);
// The time slider's value for a duration, before the slider clamps it. Raises
// EDivByZero where the scale's day count wraps to -1.
float TimeSliderValueForDuration(std::int64_t startDay, TDate endOfScale, std::int32_t duration, float min, float max);

// Scope and quality. The scope rounds the slider's value to a whole step; the
// quality rounds it to hundredths and then cuts it.
std::int32_t ScopePercentageFromSlider(float value, float max);
std::int32_t QualityPercentageFromSlider(float value, float max);
// The value of either slider for a percentage, before the slider clamps it.
float SliderValueForPercentage(std::int32_t percentage, float min, float max);
// The word for a quality percentage.
QString QualityText(std::int32_t percentage);

// Resources. The middle of the range, the total that the slider's value
// stands for between the ends, and the slider's value for a total (before the
// slider clamps it).
float ResourcesMiddle(float low, float high);
float ResourcesTotalFromSlider(float low, float high, float value, float min, float max);
float ResourceSliderValueForFTE(float total, float low, float high, float min, float max);
// A range that leaving a range edit refuses: the high end, rounded, below the
// low end, rounded.
bool RangeRefused(float high, float low);

// The project triangle: the quality and the progress part of the total
// resources, and the calibration factor.
struct TResourceParts {
    float quality;
    float progress;
};
TResourceParts SplitResources(float totalFTE, std::int32_t qualityPercentage);
double CalibrationFactor(std::int32_t duration, float progressPart, std::int32_t scopePercentage);

// The efficiency factor that start-up sets and nothing changes.
inline constexpr float kEfficiencyFactor = 0.6f;

// The approximate total workdays of a project of that many days, and where
// the workdays bar stands for a total on a scale (before the bar clamps it).
std::int32_t TotalWorkdaysFor(std::int32_t days, float totalFTE, float efficiencyFactor);
float WorkdaysBarValue(std::int32_t total, std::int32_t scale, float min, float max);

} // namespace Quelmar
