// The mode switch, the calibration snapshot and the reset.
#include "QuelmarBasicMainUn.h"

#include "QuelmarGuard.h"
#include "QuelmarNumbers.h"
#include "QuelmarText.h"
#include "QuelmarTexts.h"

using namespace Quelmar;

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
        const TGuardFlag changing(S.LocksAreChanging);
        for (TCheckBox *lock : LockBoxes())
            lock->SetIsChecked(simulate);
    }
    if (simulate) {
        CheckLocksEnableSimulation();
        S.NumberOfLocks = 4;
        for (TCheckBox *lock : LockBoxes())
            lock->setEnabled(true);
        SaveCalibratedValues();
        // The relationship of the triangle as it stands now.
        SplitResources();
        S.PT_CalibrationFactorReal =
            double(S.PT_ProjectDuration) * double(S.ResourcesProgressPart) / double(S.PT_ScopePercentage);
        if (QualityTB->Value() == QualityTB->Max())
            QualityPanel->setVisible(false);
    } else {
        S.NumberOfLocks = 0;
        for (TCheckBox *lock : LockBoxes())
            lock->setEnabled(false);
        ResetBtnClick(Sender);
        UserInfoLb->setText(Texts::CalibrateInfo());
        QualityPanel->setVisible(true);
    }
    SetHintTextForSliders();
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

// Writes the snapshot back as it was taken: every field, slider, date and text,
// with no slider handler and no propagation running on half-restored values.
void TQuelmarMainFm::ResetBtnClick(QObject *)
{
    ProjectStartDE->SetDate(S.CalibratedFromDateDt);
    {
        const TGuardFlag endDateHandlerOut(S.UserMovingTimeSlider);
        const TGuardFlag sliderHandlersOut(S.SimulationStarted);

        S.PT_ProjectDuration = S.CalibratedProjectDuration;
        S.DateSelectedDt = S.CalibratedDateSelectedDt;
        S.EndOfScaleDt = S.CalibratedToDateDt;
        ShowEndOfScale();
        TimeTb->SetValue(S.CalibratedTimePosition);
        ProjectEndDE->SetDate(S.CalibratedDateSelectedDt);
        ShowDuration();

        S.PT_ScopePercentage = S.CalibratedScopePercentage;
        ScopeTB->SetValue(S.CalibratedScopePosition);
        ShowScopePercentage();

        S.PT_QualityPercentage = S.CalibratedQualityPercentage;
        S.QualityDescription = S.CalibratedQualityDescription;
        QualityTB->SetValue(S.CalibratedQualityPosition);
        ShowQualityPercentage();
        QualityQualityEd->setText(S.QualityDescription);

        S.ResourcesLowFTE = S.CalibratedResourcesLowFTE;
        S.ResourcesHiFTE = S.CalibratedResourcesHiFTE;
        S.ResourcesMiddleFTE = S.CalibratedResourcesMiddleFTE;
        S.PT_ResourcesTotalFTE = S.CalibratedResourcesInFTE;
        ResourcesTB->SetValue(S.CalibratedBudgetPosition);
        ResourcesLowEd->setText(FormatFTE(S.ResourcesLowFTE));
        ResourcesHighEd->setText(FormatFTE(S.ResourcesHiFTE));
        ResourcesMiddleEd->setText(FormatFTE(S.ResourcesMiddleFTE));
        ResourcesTotalFTEEd->setText(FormatFTE(S.PT_ResourcesTotalFTE));
    }
    CalculateAndShowWorkdays();
}

void TQuelmarMainFm::SetHintTextForSliders()
{
    const Texts::TSliderHints hints = S.Calibrating ? Texts::CalibrationHints() : Texts::SimulationHints();
    Ops(TParameter::Time).slider->setToolTip(hints.time);
    Ops(TParameter::Scope).slider->setToolTip(hints.scope);
    Ops(TParameter::Quality).slider->setToolTip(hints.quality);
    Ops(TParameter::Resources).slider->setToolTip(hints.resources);
}
