// The propagation of a slider move in simulation mode: every other unlocked
// parameter is solved from the triangle, held within its limit and its slider
// follows.
#include "QuelmarBasicMainUn.h"

#include "QuelmarGuard.h"
#include "QuelmarText.h"

using namespace Quelmar;

std::array<TQuelmarMainFm::TParameterOps, 4> TQuelmarMainFm::ParameterTable()
{
    using M = TQuelmarMainFm;
    return {{
        {TimeTb, TimeLockCB, &M::CalculateDatesFromTimeSlider, &M::CalculateTimeFromTriangle,
         &M::CalculateTimeSliderFromDates, [](const TState &s) { return s.PT_ProjectDuration < 1; }, &M::TimeToLimit},
        {ScopeTB, ScopeLockCB, &M::CalculatePercentageFromScopeSlider, &M::CalculateScopeFromTriangle,
         &M::CalculateScopeSliderFromPercentage, [](const TState &s) { return s.PT_ScopePercentage > 100; },
         &M::ScopeToLimit},
        {QualityTB, QualityLockCB, &M::CalculatePercentageFromQualitySlider, &M::CalculateQualityFromTriangle,
         &M::CalculateQualitySliderFromPercentage, [](const TState &s) { return s.PT_QualityPercentage < 0; },
         &M::QualityToLimit},
        // Resources have no limit: the solver widens their range instead.
        {ResourcesTB, ResourcesLockCB, &M::CalculateResourcesFromResourceSlider, &M::CalculateResourcesFromTriangle,
         &M::CalculateResourceSliderFromFTE, nullptr, nullptr},
    }};
}

void TQuelmarMainFm::ParameterSliderChange(TParameter Moved)
{
    if (S.SimulationStarted)
        return;
    (this->*Ops(Moved).fromSlider)();
    if (!S.Calibrating)
        Propagate(Moved);
}

void TQuelmarMainFm::Propagate(TParameter Moved)
{
    const TGuardFlag propagating(S.SimulationStarted);
    for (TParameter P : {TParameter::Time, TParameter::Scope, TParameter::Quality, TParameter::Resources}) {
        if (P != Moved && !Ops(P).lock->IsChecked())
            RecomputeParameter(P, Moved);
    }
}

void TQuelmarMainFm::RecomputeParameter(TParameter P, TParameter Moved)
{
    const TParameterOps &recomputed = Ops(P);
    (this->*recomputed.solve)();
    if (recomputed.leftLimit && recomputed.leftLimit(S)) {
        (this->*recomputed.toLimit)();
        // The moved parameter gives way so that the triangle holds at the limit.
        (this->*Ops(Moved).solve)();
        // Time goes first: its positioning settles the end date and the end of
        // scale, which a nested run of the other slider's handler reads.
        TParameter first = Moved;
        TParameter second = P;
        if (P == TParameter::Time)
            std::swap(first, second);
        (this->*Ops(first).position)();
        (this->*Ops(second).position)();
    }
    (this->*recomputed.position)();
}

void TQuelmarMainFm::TimeToLimit()
{
    S.PT_ProjectDuration = 1;
    DurationEd->setText(QStringLiteral("1"));
    S.DateSelectedDt = TDate(StartDate());
    ProjectEndDE->SetDate(S.DateSelectedDt);
}

void TQuelmarMainFm::ScopeToLimit()
{
    S.PT_ScopePercentage = 100;
    ShowScopePercentage();
}

void TQuelmarMainFm::QualityToLimit()
{
    S.PT_QualityPercentage = 0;
    ShowQualityPercentage();
    // The description follows the limited value, not the negative solve.
    S.QualityDescription = ReturnQualityText(S.PT_QualityPercentage);
    QualityQualityEd->setText(S.QualityDescription);
}
