// The mode switch, the calibration snapshot and the reset.
#include "QuelmarBasicMainUn.h"

#include "QuelmarNumbers.h"
#include "QuelmarText.h"

using namespace Quelmar;

// Moving to simulation freezes the calibration inputs, checks and enables all four locks,
// snapshots the calibrated values and fixes the calibration factor from the current triangle.
// Moving back unlocks and disables the locks, re-enables the inputs and writes the snapshot back
// through ResetBtnClick, so every simulated change is dropped. Each branch sets Calibrating before
// SetHintTextForSliders, which reads it.
void TQuelmarMainFm::SimulationSwSwitch(QObject *Sender)
{
    const std::initializer_list<TCheckBox *> locks = {TimeLockCB, ScopeLockCB, QualityLockCB, ResourcesLockCB};
    const std::initializer_list<QWidget *> inputs = {TimeTb, ProjectEndDE, ProjectStartDE, ResourcesLowEd,
                                                     ResourcesHighEd, ScopeTB, QualityTB, ResourcesTB};
    if (SimulationSw->IsChecked()) {
        CalibrationLb->setEnabled(false);
        SimulationLb->setEnabled(true);
        ResetBtn->setEnabled(true);
        S.Calibrating = false;
        S.Simulating = true;
        for (QWidget *input : inputs)
            input->setEnabled(false);
        // The flag is raised only while the program itself checks the locks, so code reading it
        // can tell these changes from the user's.
        S.LocksAreChanging = true;
        for (TCheckBox *lock : locks)
            lock->SetIsChecked(true);
        S.LocksAreChanging = false;
        CheckLocksEnableSimulation(Sender);
        // Matches the four locks just checked.
        S.NumberOfLocks = 4;
        for (TCheckBox *lock : locks)
            lock->setEnabled(true);
        // The snapshot is taken after the inputs are frozen and before the factor is derived.
        // Reset and the return to calibration write exactly these values back.
        SaveCalibratedValues(Sender);
        // The relationship of the triangle as it stands now.
        SplitResources();
        // For example, 100 days with a ResourcesProgressPart of 2 at 50 % scope gives 100 * 2 / 50
        // = 4. Every operand is converted to double, so nothing is truncated before the division.
        S.PT_CalibrationFactorReal =
            double(S.PT_ProjectDuration) * double(S.ResourcesProgressPart) / double(S.PT_ScopePercentage);
        // At the slider's Max, the quality percentage works out to 100 - Max*100/Max = 0, so the
        // panel is hidden for a zero-quality calibration.
        if (QualityTB->Value() == QualityTB->Max())
            QualityPanel->setVisible(false);
        SetHintTextForSliders(Sender);
        return;
    }
    CalibrationLb->setEnabled(true);
    SimulationLb->setEnabled(false);
    ResetBtn->setEnabled(false);
    S.Calibrating = true;
    S.Simulating = false;
    for (QWidget *input : inputs)
        input->setEnabled(true);
    S.LocksAreChanging = true;
    for (TCheckBox *lock : locks)
        lock->SetIsChecked(false);
    S.LocksAreChanging = false;
    S.NumberOfLocks = 0;
    for (TCheckBox *lock : locks)
        lock->setEnabled(false);
    // Writes the saved calibration back and recomputes the workdays, which undoes whatever
    // simulation moved.
    ResetBtnClick(Sender);
    UserInfoLb->setText(QStringLiteral("Calibrate sliders according to estimates and other parameters"));
    QualityPanel->setVisible(true);
    SetHintTextForSliders(Sender);
}

// Copies the live state and the four slider positions into the Calibrated fields that
// ResetBtnClick hands to WriteParameters. The start date is read from StartDate() rather than from
// a stored field.
void TQuelmarMainFm::SaveCalibratedValues(QObject *)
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

// Restores the last calibration snapshot. WriteParameters computes no workdays, so the total is
// recomputed here afterwards.
void TQuelmarMainFm::ResetBtnClick(QObject *Sender)
{
    WriteParameters({S.CalibratedProjectDuration, S.CalibratedDateSelectedDt, S.CalibratedFromDateDt,
                     S.CalibratedToDateDt, S.CalibratedTimePosition, S.CalibratedScopePercentage,
                     S.CalibratedScopePosition, S.CalibratedQualityPercentage, S.CalibratedQualityDescription,
                     S.CalibratedQualityPosition, S.CalibratedResourcesLowFTE, S.CalibratedResourcesHiFTE,
                     S.CalibratedResourcesMiddleFTE, S.CalibratedResourcesInFTE, S.CalibratedBudgetPosition});
    CalculateAndShowWorkdays(Sender);
}

// Writes the parameters back as they were taken: every field, slider, date and
// text, with no date handler, slider handler or propagation running on
// half-written values. Reset and opening a file both come this way.
void TQuelmarMainFm::WriteParameters(const TParameterValues &V)
{
    // The three flags are saved and put back at the end rather than cleared, so a caller already
    // inside one of these states, such as form creation, stays in it.
    const bool wasCreating = S.FormIsCreating;
    const bool wasMovingTime = S.UserMovingTimeSlider;
    const bool wasStarted = S.SimulationStarted;
    S.FormIsCreating = true;       // keeps the start date's handler out
    S.UserMovingTimeSlider = true; // keeps the end date's handler out
    S.SimulationStarted = true;    // keeps the slider handlers out

    ProjectStartDE->SetDate(V.FromDateDt);
    S.PT_ProjectDuration = V.ProjectDuration;
    S.DateSelectedDt = V.DateSelectedDt;
    S.EndOfScaleDt = V.ToDateDt;
    ShowEndOfScale();
    TimeTb->SetValue(V.TimePosition);
    ProjectEndDE->SetDate(V.DateSelectedDt);
    ShowDuration();

    // Each group writes its state fields first, then its slider, then its displays, all while the
    // handlers stay out.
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

    S.FormIsCreating = wasCreating;
    S.UserMovingTimeSlider = wasMovingTime;
    S.SimulationStarted = wasStarted;
}

// Picks calibration or simulation wording from S.Calibrating alone, so it must run after that flag
// is set, as both branches of the mode switch do.
void TQuelmarMainFm::SetHintTextForSliders(QObject *)
{
    if (S.Calibrating) {
        TimeTb->setToolTip(QStringLiteral("Move slider up or down to set the time plan based on estimates"));
        ScopeTB->setToolTip(QStringLiteral("Move slider up or down to set the scope based on estimates"));
        QualityTB->setToolTip(
            QStringLiteral("Move slider up or down to set the percentage of time used on quality activities"));
        ResourcesTB->setToolTip(
            QStringLiteral("Move slider up or down to set the number of resources working on scope and quality"));
    } else {
        TimeTb->setToolTip(QStringLiteral("Simulate changes to time plan by moving slider up or down"));
        ScopeTB->setToolTip(QStringLiteral("Simulate changes to scope by moving slider up or down"));
        QualityTB->setToolTip(QStringLiteral("Simulate changes to quality percentage by moving slider up or down"));
        ResourcesTB->setToolTip(QStringLiteral("Simulate changes to resource plan by moving slider up or down"));
    }
}
