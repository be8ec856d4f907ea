#include "QuelmarEstimateCheck.h"

#include "QuelmarErrors.h"
#include "QuelmarMappings.h"
#include "QuelmarNumbers.h"
#include "QuelmarText.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace Quelmar {

namespace {

// Every slider of the window runs from 0 to 100; nothing changes that.
constexpr float kMin = 0.0f;
constexpr float kMax = 100.0f;
// Where the workdays scale starts; it only grows.
constexpr std::int32_t kFirstWorkdaysScale = 2000;

QString Shown(const QString &text)
{
    return QuotedText(text, 40);
}

QString Day(TDate date)
{
    return IsoDate(DayOf(date));
}

QString Number(float value)
{
    return ExactNumber(value);
}

bool SameFloat(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool SameDouble(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// A mapping that raises the division error where the program's would: the
// program never got a value from it.
template <typename F>
auto Mapped(F mapping) -> std::optional<decltype(mapping())>
{
    try {
        return mapping();
    } catch (const EDivByZero &) {
        return std::nullopt;
    }
}

// One parameter of time as the state keeps it, live or calibrated.
struct TTime {
    QString durationName, endName, sliderName;
    std::int32_t duration;
    TDate end;
    std::int64_t startDay;
    TDate endOfScale;
    float slider;
};

// The duration counts the days from the start to the end date: the end date
// is the one the duration gives, or (where the time slider placed the end
// date) the duration is the days between the two.
QString CheckDuration(const TTime &t)
{
    if (t.end == EndDateForDuration(t.startDay, t.duration) || t.duration == DurationFromDates(t.end, t.startDay))
        return {};
    if (DayOf(t.end) < t.startDay)
        return QStringLiteral("%1 is %2, but %3 %4 lies before the start date %5")
            .arg(t.durationName, IntToStr(t.duration), t.endName, Day(t.end), IsoDate(t.startDay));
    return QStringLiteral("%1 is %2, but the start date %3 and %4 %5 make %6 days")
        .arg(t.durationName, IntToStr(t.duration), IsoDate(t.startDay), t.endName, Day(t.end),
             IntToStr(DurationFromDates(t.end, t.startDay)));
}

// The time slider stands where the dates put it, or the dates are those that
// its position stands for.
QString CheckTimeSlider(const TTime &t)
{
    const auto placed = Mapped([&] {
        return SliderClamp(TimeSliderValueForDuration(t.startDay, t.endOfScale, t.duration, kMin, kMax), kMin, kMax);
    });
    if (placed && t.slider == *placed)
        return {};
    const TDate standsFor = EndDateFromTimeSlider(t.startDay, t.endOfScale, t.slider, kMin, kMax);
    if (standsFor == t.end && t.duration == DurationFromDates(t.end, t.startDay))
        return {};
    const QString there = placed ? QStringLiteral("put the time slider at %1").arg(Number(*placed))
                                 : QStringLiteral("give the time slider no place");
    return QStringLiteral("%1 is %2, but %3 days from %4 with the end of scale %5 %6, and at %2 it stands for the "
                          "end date %7, not %8 %9")
        .arg(t.sliderName, Number(t.slider), IntToStr(t.duration), IsoDate(t.startDay), Day(t.endOfScale), there,
             Day(standsFor), t.endName, Day(t.end));
}

// Who set a percentage last: in calibration its slider always does; in
// simulation the solver may have, and put the slider where the percentage
// puts it (at an end for one beyond 0 to 100).
enum class TSetBy { Slider,
                    SliderOrSolver };

// A percentage is the one its slider stands for, or the slider stands where
// the solver's percentage puts it.
QString CheckPercentage(const QString &name, std::int32_t percentage, float slider, const QString &sliderWords,
                        std::int32_t (*fromSlider)(float, float), TSetBy setBy)
{
    const std::int32_t standsFor = fromSlider(slider, kMax);
    if (percentage == standsFor
        || (setBy == TSetBy::SliderOrSolver
            && slider == SliderClamp(SliderValueForPercentage(percentage, kMin, kMax), kMin, kMax)))
        return {};
    return QStringLiteral("%1 is %2, but %3 stands for %4 %").arg(name, IntToStr(percentage), sliderWords, IntToStr(standsFor));
}

QString CheckBand(const QString &name, const QString &description, std::int32_t percentage)
{
    const QString band = QualityText(percentage);
    if (description == band)
        return {};
    return QStringLiteral("%1 is %2, but a quality of %3 % is %4").arg(name, Shown(description), IntToStr(percentage), Shown(band));
}

// The program holds a range that leaving an edit refuses only where the
// slider took the low end from its edit as typed, unchecked, or where the
// solver widened the high end beyond the 64-bit range, which rounds to the
// least integer: the total is then the one that the slider gives within the
// range, or the slider stands where the solver's total puts it. (Which texts
// the edits held then, no file tells: opened in another locale, a text typed
// with the wrong separator may read as a number.)
struct TRange {
    QString lowName, highName, totalName, sliderWords;
    float low, high, total, slider;
};

QString CheckRefusedRange(const TRange &r)
{
    if (!RangeRefused(r.high, r.low))
        return {};
    const float standsFor = ResourcesTotalFromSlider(r.low, r.high, r.slider, kMin, kMax);
    if (SameFloat(r.total, standsFor)
        || r.slider == SliderClamp(ResourceSliderValueForFTE(r.total, r.low, r.high, kMin, kMax), kMin, kMax))
        return {};
    return QStringLiteral("%1 is %2, above %3 %4: a range the program refuses, and %5 %6 is not what %7 at %8 stands "
                          "for in it, %9")
        .arg(r.lowName, Number(r.low), r.highName, Number(r.high), r.totalName, Number(r.total), r.sliderWords,
             Number(r.slider), Number(standsFor));
}

// The finite floats in the order of their values as whole numbers, for a
// search over them: -n is the float of the bits n with the sign set.
constexpr std::int64_t kMostFinite = 0x7f7fffff;

float FloatOfOrder(std::int64_t order)
{
    return std::bit_cast<float>(order < 0 ? std::uint32_t(-order) | 0x80000000u : std::uint32_t(order));
}

// The least order from `from` to `to` at which below is false, to + 1 when it
// never is; below is true up to some order and false from there on.
template <typename F>
std::int64_t FirstNotBelow(std::int64_t from, std::int64_t to, F below)
{
    while (from <= to) {
        const std::int64_t middle = from + (to - from) / 2;
        if (below(middle))
            from = middle + 1;
        else
            to = middle - 1;
    }
    return from;
}

// Whether a high end gives the middle and, at the slider's value, the total,
// with this low end: the middle rises with the high end, and so does the
// total at any step, so a search finds the high ends of the middle and, among
// them, the one of the total.
bool HighEndGivesBoth(float low, float middle, float total, float slider)
{
    const auto middleOf = [&](std::int64_t high) { return ResourcesMiddle(low, FloatOfOrder(high)); };
    const std::int64_t first = FirstNotBelow(-kMostFinite, kMostFinite, [&](std::int64_t h) { return middleOf(h) < middle; });
    const std::int64_t last = FirstNotBelow(first, kMostFinite, [&](std::int64_t h) { return middleOf(h) <= middle; }) - 1;
    if (first > last)
        return false;
    const auto totalOf = [&](std::int64_t high) { return ResourcesTotalFromSlider(low, FloatOfOrder(high), slider, kMin, kMax); };
    const std::int64_t high = FirstNotBelow(first, last, [&](std::int64_t h) { return totalOf(h) < total; });
    return high <= last && totalOf(high) == total;
}

} // namespace

bool FromOneRange(float middle, float total, float slider)
{
    const std::int64_t step = Round(double(kMax) - double(slider));
    if (std::isinf(middle)) // the high end is that infinity; at step 0 its product with 0 is NaN
        return step == 0 ? std::isnan(total) : total == middle;
    if (!std::isfinite(middle) || !std::isfinite(total))
        return false;
    // At the middle step the total is the middle, but for the rounding of
    // ends far apart in magnitude, which may part them by one unit in the
    // last place.
    if (step == 50)
        return total == middle || total == std::nextafter(middle, total);
    // Middle = (low + high) / 2 and total = low + (high - low) * a, a = step /
    // 100, give the low end but for the rounding of the two figures and of
    // the arithmetic: whole numbers within that reach of it are tried.
    const double a = double(step) / 100.0;
    const double lowEnd = (double(total) - 2.0 * a * double(middle)) / (1.0 - 2.0 * a);
    const auto ulp = [](float x) { return double(std::nextafter(std::fabs(x), std::numeric_limits<float>::infinity())) - std::fabs(x); };
    const double reach = 4.0 * (ulp(middle) + ulp(total) + 0x1p-40 * (std::fabs(lowEnd) + std::fabs(middle) + std::fabs(total)))
            / std::fabs(1.0 - 2.0 * a)
        + 2.0;
    // The low end is a 64-bit integer as a single.
    constexpr double kFarthest = 0x1p63;
    // So many low ends to try only for tens of millions of FTE at a step
    // beside the middle: such a pair is not checked.
    constexpr int kMostTries = 512;
    int tries = 0;
    for (double whole = std::max(std::ceil(lowEnd - reach), -kFarthest) + 0.0; whole <= std::min(lowEnd + reach, kFarthest);) {
        float low = float(whole);
        if (double(low) < whole)
            low = std::nextafter(low, std::numeric_limits<float>::infinity());
        if (double(low) > lowEnd + reach)
            break;
        if (++tries > kMostTries || HighEndGivesBoth(low, middle, total, slider))
            return true;
        // Every single from 2^24 on is a whole number.
        whole = std::max(double(low) + 1.0, double(std::nextafter(low, std::numeric_limits<float>::infinity())));
    }
    return false;
}

namespace {

QString CheckOneRange(const QString &middleName, float middle, const QString &totalName, float total,
                      const QString &sliderWords, float slider)
{
    if (FromOneRange(middle, total, slider))
        return {};
    return QStringLiteral("%1 is %2 and %3 %4, but no range with a whole low end gives that middle and, with %5 at "
                          "%6, that total")
        .arg(middleName, Number(middle), totalName, Number(total), sliderWords, Number(slider));
}

QString CheckText(const QString &valueName, const QString &value, const QString &controlName, const QString &shown,
                  const QString &expected)
{
    if (shown == expected)
        return {};
    return QStringLiteral("%1 is %2, but %3 shows %4").arg(valueName, value, controlName, Shown(shown));
}

class TCheck {
public:
    explicit TCheck(const TEstimate &estimate)
        : e(estimate), s(estimate.state), c(estimate.controls), startDay(DayOf(c.ProjectStartDE.value)),
          separator(estimate.settings.decimalSeparator)
    {
    }

    QString first() const
    {
        for (QString (TCheck::*part)() const : {&TCheck::locks, &TCheck::time, &TCheck::scope, &TCheck::quality,
                                                &TCheck::resources, &TCheck::efficiency, &TCheck::workdays,
                                                &TCheck::factor, &TCheck::snapshot}) {
            if (QString found = (this->*part)(); !found.isEmpty())
                return found;
        }
        return {};
    }

private:
    QString locks() const
    {
        const std::pair<const char *, bool> boxes[] = {{"TimeLockCB", c.TimeLockCB},
                                                       {"ScopeLockCB", c.ScopeLockCB},
                                                       {"QualityLockCB", c.QualityLockCB},
                                                       {"ResourcesLockCB", c.ResourcesLockCB}};
        std::int32_t checked = 0;
        for (const auto &[name, isChecked] : boxes) {
            if (isChecked && s.Calibrating)
                return QStringLiteral("controls.%1.checked is true, but in calibration no lock box is checked").arg(QLatin1String(name));
            checked += isChecked ? 1 : 0;
        }
        if (s.NumberOfLocks == checked)
            return {};
        return QStringLiteral("state.NumberOfLocks is %1, but %2 lock boxes are checked").arg(s.NumberOfLocks).arg(checked);
    }

    QString time() const
    {
        const TTime live{QStringLiteral("state.PT_ProjectDuration"),
                         QStringLiteral("state.DateSelectedDt"),
                         QStringLiteral("controls.TimeTb.value"),
                         s.PT_ProjectDuration,
                         s.DateSelectedDt,
                         startDay,
                         s.EndOfScaleDt,
                         c.TimeTb.value};
        if (QString found = CheckDuration(live); !found.isEmpty())
            return found;
        // An end date entered before the start date is ignored and stays shown.
        const std::int64_t shownEnd = DayOf(c.ProjectEndDE.value);
        if (shownEnd != DayOf(s.DateSelectedDt) && shownEnd >= startDay)
            return QStringLiteral("controls.ProjectEndDE.date is %1, but state.DateSelectedDt is %2").arg(IsoDate(shownEnd), Day(s.DateSelectedDt));
        if (QString found = CheckTimeSlider(live); !found.isEmpty())
            return found;
        if (QString found = CheckText(QStringLiteral("state.EndOfScaleDt"), Day(s.EndOfScaleDt),
                                      QStringLiteral("controls.EndOfScaleEd"), c.EndOfScaleEd,
                                      DateToStr(s.EndOfScaleDt, e.settings.shortDateFormat));
            !found.isEmpty())
            return found;
        return CheckText(QStringLiteral("state.PT_ProjectDuration"), IntToStr(s.PT_ProjectDuration),
                         QStringLiteral("controls.DurationEd"), c.DurationEd, IntToStr(s.PT_ProjectDuration));
    }

    QString scope() const
    {
        if (QString found = CheckPercentage(QStringLiteral("state.PT_ScopePercentage"), s.PT_ScopePercentage, c.ScopeTB.value,
                                            QStringLiteral("the scope slider"), ScopePercentageFromSlider, liveSetBy());
            !found.isEmpty())
            return found;
        return CheckText(QStringLiteral("state.PT_ScopePercentage"), IntToStr(s.PT_ScopePercentage),
                         QStringLiteral("controls.ScopePercentageEd"), c.ScopePercentageEd,
                         ShownPercentage(s.PT_ScopePercentage));
    }

    QString quality() const
    {
        if (QString found = CheckPercentage(QStringLiteral("state.PT_QualityPercentage"), s.PT_QualityPercentage,
                                            c.QualityTB.value, QStringLiteral("the quality slider"), QualityPercentageFromSlider,
                                            liveSetBy());
            !found.isEmpty())
            return found;
        if (QString found = CheckBand(QStringLiteral("state.QualityDescription"), s.QualityDescription, s.PT_QualityPercentage);
            !found.isEmpty())
            return found;
        if (QString found = CheckText(QStringLiteral("state.PT_QualityPercentage"), IntToStr(s.PT_QualityPercentage),
                                      QStringLiteral("controls.QualityPercentageEd"), c.QualityPercentageEd,
                                      ShownPercentage(s.PT_QualityPercentage));
            !found.isEmpty())
            return found;
        return CheckText(QStringLiteral("state.QualityDescription"), Shown(s.QualityDescription),
                         QStringLiteral("controls.QualityQualityEd"), c.QualityQualityEd, s.QualityDescription);
    }

    QString resources() const
    {
        if (QString found = CheckRefusedRange({QStringLiteral("state.ResourcesLowFTE"), QStringLiteral("state.ResourcesHiFTE"),
                                               QStringLiteral("state.PT_ResourcesTotalFTE"),
                                               QStringLiteral("the resources slider"), s.ResourcesLowFTE, s.ResourcesHiFTE,
                                               s.PT_ResourcesTotalFTE, c.ResourcesTB.value});
            !found.isEmpty())
            return found;
        if (QString found = CheckText(QStringLiteral("state.PT_ResourcesTotalFTE"), Number(s.PT_ResourcesTotalFTE),
                                      QStringLiteral("controls.ResourcesTotalFTEEd"), c.ResourcesTotalFTEEd,
                                      FormatFTE(s.PT_ResourcesTotalFTE, separator));
            !found.isEmpty())
            return found;
        if (QString found = CheckText(QStringLiteral("state.ResourcesMiddleFTE"), Number(s.ResourcesMiddleFTE),
                                      QStringLiteral("controls.ResourcesMiddleEd"), c.ResourcesMiddleEd,
                                      FormatFTE(s.ResourcesMiddleFTE, separator));
            !found.isEmpty() || !s.Calibrating)
            return found;
        // In simulation the solver sets the total on its own.
        return CheckOneRange(QStringLiteral("state.ResourcesMiddleFTE"), s.ResourcesMiddleFTE,
                             QStringLiteral("state.PT_ResourcesTotalFTE"), s.PT_ResourcesTotalFTE,
                             QStringLiteral("the resources slider"), c.ResourcesTB.value);
    }

    QString workdays() const
    {
        const std::int32_t total = TotalWorkdaysFor(s.PT_ProjectDuration, s.PT_ResourcesTotalFTE, s.EfficiencyFactor);
        if (s.TotalWorkdays != total)
            return QStringLiteral("state.TotalWorkdays is %1, but %2 days with %3 FTE make %4 workdays")
                .arg(IntToStr(s.TotalWorkdays), IntToStr(s.PT_ProjectDuration), Number(s.PT_ResourcesTotalFTE), IntToStr(total));
        if (QString found = CheckText(QStringLiteral("state.TotalWorkdays"), IntToStr(s.TotalWorkdays),
                                      QStringLiteral("controls.TotalWorkdaysEd"), c.TotalWorkdaysEd, IntToStr(s.TotalWorkdays));
            !found.isEmpty())
            return found;
        if (s.TotalWorkdaysHigh < kFirstWorkdaysScale)
            return QStringLiteral("state.TotalWorkdaysHigh is %1, but the workdays scale starts at %2 and only grows")
                .arg(IntToStr(s.TotalWorkdaysHigh), IntToStr(kFirstWorkdaysScale));
        if (s.TotalWorkdays >= s.TotalWorkdaysHigh && s.TotalWorkdaysHigh != std::numeric_limits<std::int32_t>::max())
            return QStringLiteral("state.TotalWorkdaysHigh is %1, but the workdays scale grows beyond the total of %2 workdays")
                .arg(IntToStr(s.TotalWorkdaysHigh), IntToStr(s.TotalWorkdays));
        if (QString found = CheckText(QStringLiteral("state.TotalWorkdaysHigh"), IntToStr(s.TotalWorkdaysHigh),
                                      QStringLiteral("controls.TotalWorkdaysHighLb"), c.TotalWorkdaysHighLb,
                                      IntToStr(s.TotalWorkdaysHigh));
            !found.isEmpty())
            return found;
        const float bar = SliderClamp(WorkdaysBarValue(s.TotalWorkdays, s.TotalWorkdaysHigh, kMin, kMax), kMin, kMax);
        if (c.TotalWorkdaysTB == bar)
            return {};
        return QStringLiteral("controls.TotalWorkdaysTB.value is %1, but %2 of %3 workdays put the workdays bar at %4")
            .arg(Number(c.TotalWorkdaysTB), IntToStr(s.TotalWorkdays), IntToStr(s.TotalWorkdaysHigh), Number(bar));
    }

    // Set at start-up; nothing changes it.
    QString efficiency() const
    {
        if (std::bit_cast<std::uint32_t>(s.EfficiencyFactor) == std::bit_cast<std::uint32_t>(kEfficiencyFactor))
            return {};
        return QStringLiteral("state.EfficiencyFactor is %1, but the program works with %2 alone")
            .arg(Number(s.EfficiencyFactor), Number(kEfficiencyFactor));
    }

    // The factor is fixed from the snapshot at each switch into simulation;
    // before the first one it is still 0.
    QString factor() const
    {
        const TResourceParts parts = SplitResources(s.CalibratedResourcesInFTE, s.CalibratedQualityPercentage);
        const double calibrated = CalibrationFactor(s.CalibratedProjectDuration, parts.progress, s.CalibratedScopePercentage);
        if (SameDouble(s.PT_CalibrationFactorReal, calibrated) || (s.Calibrating && s.PT_CalibrationFactorReal == 0))
            return {};
        return QStringLiteral("state.PT_CalibrationFactorReal is %1, but the calibration's %2 days, %3 % scope, %4 % "
                              "quality and %5 FTE make %6")
            .arg(ExactNumber(s.PT_CalibrationFactorReal), IntToStr(s.CalibratedProjectDuration),
                 IntToStr(s.CalibratedScopePercentage), IntToStr(s.CalibratedQualityPercentage),
                 Number(s.CalibratedResourcesInFTE), ExactNumber(calibrated));
    }

    // The snapshot is a copy of figures that agreed when it was taken.
    QString snapshot() const
    {
        const std::int64_t calibratedStart = DayOf(s.CalibratedFromDateDt);
        if (s.Simulating && calibratedStart != startDay)
            return QStringLiteral("state.CalibratedFromDateDt is %1, but in simulation the start date stays the "
                                  "calibrated one, and controls.ProjectStartDE.date is %2")
                .arg(Day(s.CalibratedFromDateDt), IsoDate(startDay));
        const TTime calibrated{QStringLiteral("state.CalibratedProjectDuration"),
                               QStringLiteral("state.CalibratedDateSelectedDt"),
                               QStringLiteral("state.CalibratedTimePosition"),
                               s.CalibratedProjectDuration,
                               s.CalibratedDateSelectedDt,
                               calibratedStart,
                               s.CalibratedToDateDt,
                               s.CalibratedTimePosition};
        if (QString found = CheckDuration(calibrated); !found.isEmpty())
            return found;
        if (QString found = CheckTimeSlider(calibrated); !found.isEmpty())
            return found;
        if (QString found = CheckPercentage(QStringLiteral("state.CalibratedScopePercentage"), s.CalibratedScopePercentage,
                                            s.CalibratedScopePosition, QStringLiteral("the calibrated scope slider"),
                                            ScopePercentageFromSlider, TSetBy::Slider);
            !found.isEmpty())
            return found;
        if (QString found = CheckPercentage(QStringLiteral("state.CalibratedQualityPercentage"), s.CalibratedQualityPercentage,
                                            s.CalibratedQualityPosition, QStringLiteral("the calibrated quality slider"),
                                            QualityPercentageFromSlider, TSetBy::Slider);
            !found.isEmpty())
            return found;
        if (QString found = CheckBand(QStringLiteral("state.CalibratedQualityDescription"), s.CalibratedQualityDescription,
                                      s.CalibratedQualityPercentage);
            !found.isEmpty())
            return found;
        if (QString found = CheckRefusedRange({QStringLiteral("state.CalibratedResourcesLowFTE"),
                                               QStringLiteral("state.CalibratedResourcesHiFTE"),
                                               QStringLiteral("state.CalibratedResourcesInFTE"),
                                               QStringLiteral("the calibrated resources slider"), s.CalibratedResourcesLowFTE,
                                               s.CalibratedResourcesHiFTE, s.CalibratedResourcesInFTE, s.CalibratedBudgetPosition});
            !found.isEmpty())
            return found;
        return CheckOneRange(QStringLiteral("state.CalibratedResourcesMiddleFTE"), s.CalibratedResourcesMiddleFTE,
                             QStringLiteral("state.CalibratedResourcesInFTE"), s.CalibratedResourcesInFTE,
                             QStringLiteral("the calibrated resources slider"), s.CalibratedBudgetPosition);
    }

    // The snapshot is taken in calibration, where the sliders set the
    // percentages; in simulation the solver may set them too.
    TSetBy liveSetBy() const { return s.Calibrating ? TSetBy::Slider : TSetBy::SliderOrSolver; }

    const TEstimate &e;
    const TEstimationState &s;
    const TEstimateControls &c;
    std::int64_t startDay;
    QString separator;
};

} // namespace

QString Contradiction(const TEstimate &estimate)
{
    return TCheck(estimate).first();
}

} // namespace Quelmar
