// The time parameter: the time slider, the start and end dates, the end of
// scale and the duration.
#include "QuelmarBasicMainUn.h"

#include "QuelmarGuard.h"
#include "QuelmarMappings.h"
#include "QuelmarNumbers.h"
#include "QuelmarText.h"

#include <optional>
#include <utility>

using namespace Quelmar;

namespace {
constexpr std::int32_t kHoursPerDay = 24;
constexpr std::int64_t kEndOfScalePushHours = 720; // 30 days
} // namespace

void TQuelmarMainFm::TimeTbChange(QObject *)
{
    if (S.SimulationStarted)
        return;
    const TGuardFlag moving(S.UserMovingTimeSlider);
    CalculateDatesFromTimeSlider();
    if (!S.Calibrating)
        Propagate(TParameter::Time);
}

void TQuelmarMainFm::CalculateDatesFromTimeSlider()
{
    S.DateSelectedDt = EndDateForTimeSliderValue(TimeTb->Value());
    ProjectEndDE->SetDate(S.DateSelectedDt);
    S.PT_ProjectDuration = DurationFromDates(S.DateSelectedDt, StartDate());
    ShowDuration();
    CalculateAndShowWorkdays();
}

TDate TQuelmarMainFm::EndDateForTimeSliderValue(float Value) const
{
    return EndDateFromTimeSlider(StartDate(), S.EndOfScaleDt, Value, TimeTb->Min(), TimeTb->Max());
}

std::int32_t TQuelmarMainFm::DurationForTimeSliderValue(float Value) const
{
    return DurationFromDates(EndDateForTimeSliderValue(Value), StartDate());
}

float TQuelmarMainFm::TimeSliderValueSelectingDuration(std::int32_t Duration) const
{
    const double max = TimeTb->Max();
    const std::int64_t positions = Round(max - double(TimeTb->Min()));
    const bool longer = Duration >= S.PT_ProjectDuration;
    // The distance first, then whether it lies the other way; the lowest
    // position of the best.
    const auto rank = [&](std::int64_t selected) {
        const bool otherWay = longer ? selected < Duration : selected > Duration;
        return std::pair(selected > Duration ? selected - Duration : Duration - selected, otherWay);
    };
    float best = TimeTb->Value();
    std::optional<std::pair<std::int64_t, bool>> bestRank;
    for (std::int64_t k = 0; k <= positions; ++k) {
        const float value = ToSingle(max - double(k));
        const auto r = rank(DurationForTimeSliderValue(value));
        if (!bestRank || r < *bestRank) {
            best = value;
            bestRank = r;
        }
    }
    return best;
}

void TQuelmarMainFm::CalculateTimeSliderFromDates()
{
    S.DateSelectedDt = EndDateForDuration(StartDate(), S.PT_ProjectDuration);
    // Pushed once per call, even when the end date still lies beyond.
    if (S.EndOfScaleDt < S.DateSelectedDt) {
        S.EndOfScaleDt = IncHour(S.EndOfScaleDt, kEndOfScalePushHours);
        ShowEndOfScale();
    }
    TimeTb->SetValue(TimeSliderValueForDuration(S.PT_ProjectDuration));
}

float TQuelmarMainFm::TimeSliderValueForDuration(std::int32_t Duration) const
{
    return Quelmar::TimeSliderValueForDuration(StartDate(), S.EndOfScaleDt, Duration, TimeTb->Min(), TimeTb->Max());
}

void TQuelmarMainFm::ProjectEndDEChange(QObject *)
{
    if (S.UserMovingTimeSlider)
        return;
    const std::int64_t start = StartDate();
    // An end date before the start date is ignored.
    const bool taken = ProjectEndDE->Date() >= start;
    {
        const TGuardFlag started(S.SimulationStarted);
        if (taken) {
            S.DateSelectedDt = TDate(ProjectEndDE->Date());
            S.PT_ProjectDuration = DurationFromDates(S.DateSelectedDt, start);
            CalculateTimeSliderFromDates();
            ShowDuration();
            CalculateAndShowWorkdays();
        }
    }
    // The user's own end date in simulation mode moves the triangle as the
    // time slider does; one set by the program never does.
    if (taken && S.Simulating && ProjectEndDE->IsUserChange()) {
        const TGuardFlag moving(S.UserMovingTimeSlider);
        Propagate(TParameter::Time);
    }
}

void TQuelmarMainFm::ProjectStartDEChange(QObject *)
{
    if (S.FormIsCreating)
        return;
    const TGuardFlag started(S.SimulationStarted);
    const std::int32_t endToScale = Low32(DaysBetween(S.EndOfScaleDt, TDate(ProjectEndDE->Date())));
    const TDate newEnd = EndDateForDuration(StartDate(), S.PT_ProjectDuration);
    if (DayOf(newEnd) == ProjectEndDE->Date() && DayOf(S.DateSelectedDt) != ProjectEndDE->Date()) {
        // The new end date is the ignored one still shown: its day does not
        // change, so take it as if it had.
        ProjectEndDEChange(ProjectEndDE);
    }
    ProjectEndDE->SetDate(newEnd);
    S.EndOfScaleDt = IncHour(TDate(ProjectEndDE->Date()), Mul32(endToScale, kHoursPerDay));
    ShowEndOfScale();
    // The slider stands for the dates against the new end of scale. The end
    // date's handler lowered the guard, so it goes up again for the move.
    const TGuardFlag sliderHandlerOut(S.SimulationStarted);
    CalculateTimeSliderFromDates();
}

void TQuelmarMainFm::ProjectStartDEExit(QObject *)
{
}
