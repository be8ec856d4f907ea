// The propagation of a slider move in simulation mode: every other unlocked
// parameter is solved from the triangle, held within its limit and its slider
// follows.
#include "QuelmarBasicMainUn.h"

#include "QuelmarText.h"

using namespace Quelmar;

// SimulationStarted is held for the whole pass. WriteParameters uses the same flag to keep the
// slider handlers out, so positioning sliders here does not start another propagation. Parameters
// are visited in the fixed order Time, Scope, Quality, Resources; the moved one and every locked
// one are skipped, so with all four locks checked nothing is recomputed.
void TQuelmarMainFm::Propagate(TParameter Moved, QObject *Sender)
{
    S.SimulationStarted = true;
    for (TParameter P : {TParameter::Time, TParameter::Scope, TParameter::Quality, TParameter::Resources}) {
        if (P != Moved && !IsLocked(P))
            RecomputeParameter(P, Moved, Sender);
    }
    S.SimulationStarted = false;
}

// Solves P from the triangle. If the result leaves P's limit, P is clamped and the moved parameter
// is solved again so the triangle still holds; then both sliders follow, with Time first whenever
// Time is one of them. For example, scope solved to 120 % is set to 100 % and the moved parameter
// gives way.
void TQuelmarMainFm::RecomputeParameter(TParameter P, TParameter Moved, QObject *Sender)
{
    SolveParameter(P, Sender);
    if (LeftLimit(P)) {
        SetToLimit(P);
        // The moved parameter gives way so that the triangle holds at the limit.
        SolveParameter(Moved, Sender);
        if (P == TParameter::Time || Moved == TParameter::Time) {
            PositionSlider(TParameter::Time, Sender);
            PositionSlider(P == TParameter::Time ? Moved : P, Sender);
        } else {
            PositionSlider(Moved, Sender);
            PositionSlider(P, Sender);
        }
    }
    // Runs in every case, so after a clamp P's slider is positioned twice.
    PositionSlider(P, Sender);
}

bool TQuelmarMainFm::IsLocked(TParameter P) const
{
    switch (P) {
    case TParameter::Time:
        return TimeLockCB->IsChecked();
    case TParameter::Scope:
        return ScopeLockCB->IsChecked();
    case TParameter::Quality:
        return QualityLockCB->IsChecked();
    case TParameter::Resources:
        return ResourcesLockCB->IsChecked();
    }
    // Reached only for a value outside the four cases; counting it as locked keeps it from being
    // recomputed.
    return true;
}

void TQuelmarMainFm::SolveParameter(TParameter P, QObject *Sender)
{
    switch (P) {
    case TParameter::Time:
        CalculateTimeFromTriangle(Sender);
        break;
    case TParameter::Scope:
        CalculateScopeFromTriangle(Sender);
        break;
    case TParameter::Quality:
        CalculateQualityFromTriangle(Sender);
        break;
    case TParameter::Resources:
        CalculateResourcesFromTriangle(Sender);
        break;
    }
}

void TQuelmarMainFm::PositionSlider(TParameter P, QObject *Sender)
{
    switch (P) {
    case TParameter::Time:
        CalculateTimeSliderFromDates(Sender);
        break;
    case TParameter::Scope:
        CalculateScopeSliderFromPercentage(Sender);
        break;
    case TParameter::Quality:
        CalculateQualitySliderFromPercentage(Sender);
        break;
    case TParameter::Resources:
        CalculateResourceSliderFromFTE(Sender);
        break;
    }
}

// The limits are a duration under 1 day, scope over 100 % and quality under 0 %. The other ends
// are not checked here.
bool TQuelmarMainFm::LeftLimit(TParameter P) const
{
    switch (P) {
    case TParameter::Time:
        return S.PT_ProjectDuration < 1;
    case TParameter::Scope:
        return S.PT_ScopePercentage > 100;
    case TParameter::Quality:
        return S.PT_QualityPercentage < 0;
    case TParameter::Resources:
        return false; // the solver widens the range instead
    }
    return false;
}

void TQuelmarMainFm::SetToLimit(TParameter P)
{
    switch (P) {
    case TParameter::Time:
        S.PT_ProjectDuration = 1;
        DurationEd->setText(QStringLiteral("1"));
        // A one-day project ends on its start day, so the end date is moved to the start date.
        S.DateSelectedDt = TDate(StartDate());
        ProjectEndDE->SetDate(S.DateSelectedDt);
        break;
    case TParameter::Scope:
        S.PT_ScopePercentage = 100;
        ScopePercentageEd->setText(QStringLiteral("100"));
        break;
    case TParameter::Quality:
        S.PT_QualityPercentage = 0;
        QualityPercentageEd->setText(QStringLiteral("0"));
        // The description follows the limited value, not the negative solve.
        S.QualityDescription = ReturnQualityText(S.PT_QualityPercentage);
        QualityQualityEd->setText(S.QualityDescription);
        break;
    case TParameter::Resources:
        break;
    }
}
