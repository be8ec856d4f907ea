#include "QuelmarEstimateCheck.h"

#include "QuelmarErrors.h"
#include "QuelmarMappings.h"
#include "QuelmarText.h"

#include <cmath>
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

// A percentage is the one its slider stands for, or the slider stands where
// the percentage puts it.
QString CheckPercentage(const QString &name, std::int32_t percentage, float slider, const QString &sliderWords,
                        std::int32_t (*fromSlider)(float, float))
{
    const std::int32_t standsFor = fromSlider(slider, kMax);
    if (percentage == standsFor || slider == SliderClamp(SliderValueForPercentage(percentage, kMin, kMax), kMin, kMax))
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
                                                &TCheck::resources, &TCheck::workdays, &TCheck::factor, &TCheck::snapshot}) {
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
                                            QStringLiteral("the scope slider"), ScopePercentageFromSlider);
            !found.isEmpty())
            return found;
        return CheckText(QStringLiteral("state.PT_ScopePercentage"), IntToStr(s.PT_ScopePercentage),
                         QStringLiteral("controls.ScopePercentageEd"), c.ScopePercentageEd,
                         ShownPercentage(s.PT_ScopePercentage));
    }

    QString quality() const
    {
        if (QString found = CheckPercentage(QStringLiteral("state.PT_QualityPercentage"), s.PT_QualityPercentage,
                                            c.QualityTB.value, QStringLiteral("the quality slider"), QualityPercentageFromSlider);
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
        return CheckText(QStringLiteral("state.ResourcesMiddleFTE"), Number(s.ResourcesMiddleFTE),
                         QStringLiteral("controls.ResourcesMiddleEd"), c.ResourcesMiddleEd,
                         FormatFTE(s.ResourcesMiddleFTE, separator));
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
                                            ScopePercentageFromSlider);
            !found.isEmpty())
            return found;
        if (QString found = CheckPercentage(QStringLiteral("state.CalibratedQualityPercentage"), s.CalibratedQualityPercentage,
                                            s.CalibratedQualityPosition, QStringLiteral("the calibrated quality slider"),
                                            QualityPercentageFromSlider);
            !found.isEmpty())
            return found;
        if (QString found = CheckBand(QStringLiteral("state.CalibratedQualityDescription"), s.CalibratedQualityDescription,
                                      s.CalibratedQualityPercentage);
            !found.isEmpty())
            return found;
        return CheckRefusedRange({QStringLiteral("state.CalibratedResourcesLowFTE"),
                                  QStringLiteral("state.CalibratedResourcesHiFTE"),
                                  QStringLiteral("state.CalibratedResourcesInFTE"),
                                  QStringLiteral("the calibrated resources slider"), s.CalibratedResourcesLowFTE,
                                  s.CalibratedResourcesHiFTE, s.CalibratedResourcesInFTE, s.CalibratedBudgetPosition});
    }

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
