// The mode switch, the calibration snapshot and the reset.
#include "QuelmarBasicMainUn.h"

#include "QuelmarGuard.h"
#include "QuelmarMappings.h"
#include "QuelmarNumbers.h"
#include "QuelmarText.h"
#include "QuelmarWindowTexts.h"

using namespace Quelmar;

// Each lock box is checked with the evaluation kept out, so simulation starts with all four locked
// and nothing to move until two are cleared.
void TQuelmarMainFm::SimulationSwSwitch(QObject *Sender)
{
    const bool simulate = SimulationSw->IsChecked();
    CalibrationLb->setEnabled(!simulate);
    SimulationLb->setEnabled(simulate);
    ResetBtn->setEnabled(simulate);
    S.Calibrating = !simulate;
    S.Simulating = simulate;
    for (QWidget *input : ModeInputs())
        input->setEnabled(!simulate);
    {
        // Each SetIsChecked would run LockCBChange; with the guard raised,
        // CheckLocksEnableSimulation returns at once for every box.
        const TGuardFlag changing(S.LocksAreChanging);
        for (TCheckBox *lock : LockBoxes())
            lock->SetIsChecked(simulate);
    }
    if (simulate) {
        // With all four boxes checked the count is four, so every parameter slider and the end
        // date stay off and the unlock text is shown.
        CheckLocksEnableSimulation();
        S.NumberOfLocks = 4;
        for (TCheckBox *lock : LockBoxes())
            lock->setEnabled(true);
        // The snapshot holds the values as calibration left them, before the split and the factor
        // below; Reset and the calibration marks read it.
        SaveCalibratedValues();
        // The relationship of the triangle as it stands now.
        SplitResources();
        // The factor ties duration, the progress part of the resources and scope together as they
        // stand at the switch, for the triangle calculations to keep.
        S.PT_CalibrationFactorReal = CalibrationFactor(S.PT_ProjectDuration, S.ResourcesProgressPart, S.PT_ScopePercentage);
        // A quality slider at its Max end hides the quality panel for the simulation; switching
        // back shows it again.
        if (QualityTB->Value() == QualityTB->Max())
            QualityPanel->setVisible(false);
    } else {
        S.NumberOfLocks = 0;
        for (TCheckBox *lock : LockBoxes())
            lock->setEnabled(false);
        // Leaving simulation writes the snapshot back, so calibration goes on from where the
        // switch to simulation was made.
        ResetBtnClick(Sender);
        UserInfoLb->setText(Texts::CalibrateInfo());
        QualityPanel->setVisible(true);
    }
    // The hints are picked by S.Calibrating, so they must follow the flags set above.
    SetHintTextForSliders();
    ScenarioItemsFollowMode();
}

void TQuelmarMainFm::SaveCalibratedValues()
{
    S.CalibratedProjectDuration = S.PT_ProjectDuration;
    S.CalibratedDateSelectedDt = S.DateSelectedDt;
    S.CalibratedFromDateDt = TDate(StartDate());
    S.CalibratedToDateDt = S.EndOfScaleDt;
    S.CalibratedTimePosition = TimeTb->Value();
    S.CalibratedScopePercentage = S.PT_ScopePercentage;
    S.CalibratedScopePosition = ScopeTB->Value();
    S.CalibratedQualityPercentage = S.PT_QualityPercentage;
    S.CalibratedQualityDescription = S.QualityDescription;
    S.CalibratedQualityPosition = QualityTB->Value();
    S.CalibratedResourcesLowFTE = S.ResourcesLowFTE;
    S.CalibratedResourcesHiFTE = S.ResourcesHiFTE;
    S.CalibratedResourcesMiddleFTE = S.ResourcesMiddleFTE;
    S.CalibratedResourcesInFTE = S.PT_ResourcesTotalFTE;
    S.CalibratedBudgetPosition = ResourcesTB->Value();
}

// Only the snapshot's fields and their controls come back; the workdays are recalculated
// afterwards from the restored values.
void TQuelmarMainFm::ResetBtnClick(QObject *)
{
    WriteParameters({S.CalibratedProjectDuration, S.CalibratedDateSelectedDt, S.CalibratedFromDateDt,
                     S.CalibratedToDateDt, S.CalibratedTimePosition, S.CalibratedScopePercentage,
                     S.CalibratedScopePosition, S.CalibratedQualityPercentage, S.CalibratedQualityDescription,
                     S.CalibratedQualityPosition, S.CalibratedResourcesLowFTE, S.CalibratedResourcesHiFTE,
                     S.CalibratedResourcesMiddleFTE, S.CalibratedResourcesInFTE, S.CalibratedBudgetPosition});
    CalculateAndShowWorkdays();
}

// Writes the parameters back as they were taken: every field, slider, date and
// text, with no date handler, slider handler or propagation running on
// half-written values. Reset and opening a file both come this way.
void TQuelmarMainFm::WriteParameters(const TParameterValues &V)
{
    // Each flag stays raised for the whole body: it keeps the start date handler, the end date
    // handler and the slider handlers out while fields and controls disagree.
    const TGuardFlag startDateHandlerOut(S.FormIsCreating);
    const TGuardFlag endDateHandlerOut(S.UserMovingTimeSlider);
    const TGuardFlag sliderHandlersOut(S.SimulationStarted);

    // The start date comes first because the time slider's scale runs from it to EndOfScaleDt,
    // which is written next.
    ProjectStartDE->SetDate(V.FromDateDt);
    S.PT_ProjectDuration = V.ProjectDuration;
    S.DateSelectedDt = V.DateSelectedDt;
    S.EndOfScaleDt = V.ToDateDt;
    ShowEndOfScale();
    // Positions are set as stored, not derived again from the quantities, so each slider returns
    // exactly where it was.
    TimeTb->SetValue(V.TimePosition);
    ProjectEndDE->SetDate(V.DateSelectedDt);
    ShowDuration();

    S.PT_ScopePercentage = V.ScopePercentage;
    ScopeTB->SetValue(V.ScopePosition);
    ShowScopePercentage();

    S.PT_QualityPercentage = V.QualityPercentage;
    S.QualityDescription = V.QualityDescription;
    QualityTB->SetValue(V.QualityPosition);
    ShowQualityPercentage();
    QualityQualityEd->setText(S.QualityDescription);

    S.ResourcesLowFTE = V.ResourcesLowFTE;
    S.ResourcesHiFTE = V.ResourcesHiFTE;
    S.ResourcesMiddleFTE = V.ResourcesMiddleFTE;
    S.PT_ResourcesTotalFTE = V.ResourcesInFTE;
    ResourcesTB->SetValue(V.BudgetPosition);
    ResourcesLowEd->setText(FormatFTE(S.ResourcesLowFTE));
    ResourcesHighEd->setText(FormatFTE(S.ResourcesHiFTE));
    ResourcesMiddleEd->setText(FormatFTE(S.ResourcesMiddleFTE));
    ResourcesTotalFTEEd->setText(FormatFTE(S.PT_ResourcesTotalFTE));
}

// The four tooltips come from one set of hints, chosen by mode: calibration hints while
// calibrating, simulation hints otherwise.
void TQuelmarMainFm::SetHintTextForSliders()
{
    const Texts::TSliderHints hints = S.Calibrating ? Texts::CalibrationHints() : Texts::SimulationHints();
    Ops(TParameter::Time).slider->setToolTip(hints.time);
    Ops(TParameter::Scope).slider->setToolTip(hints.scope);
    Ops(TParameter::Quality).slider->setToolTip(hints.quality);
    Ops(TParameter::Resources).slider->setToolTip(hints.resources);
}
