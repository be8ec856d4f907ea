// The estimate as a file keeps it: read out of the window, and written back.
#include "QuelmarBasicMainUn.h"

#include "QuelmarGuard.h"
#include "QuelmarUserAction.h"

#include <QSignalBlocker>

using namespace Quelmar;

TEstimate TQuelmarMainFm::Capture() const
{
    TEstimate e;
    e.state = S;
    // Between two events the guards are down; a file never holds them set.
    e.state.UserMovingTimeSlider = false;
    e.state.SimulationStarted = false;
    e.state.FormIsCreating = false;
    e.state.LocksAreChanging = false;

    TEstimateControls &c = e.controls;
    c.TimeTb = {TimeTb->Value(), TimeTb->isEnabled()};
    c.ScopeTB = {ScopeTB->Value(), ScopeTB->isEnabled()};
    c.QualityTB = {QualityTB->Value(), QualityTB->isEnabled()};
    c.ResourcesTB = {ResourcesTB->Value(), ResourcesTB->isEnabled()};
    c.TotalWorkdaysTB = TotalWorkdaysTB->Value();
    c.ProjectStartDE = {ProjectStartDE->Value(), ProjectStartDE->isEnabled()};
    c.ProjectEndDE = {ProjectEndDE->Value(), ProjectEndDE->isEnabled()};
    c.TimeLockCB = TimeLockCB->IsChecked();
    c.ScopeLockCB = ScopeLockCB->IsChecked();
    c.QualityLockCB = QualityLockCB->IsChecked();
    c.ResourcesLockCB = ResourcesLockCB->IsChecked();
    c.QualityPanelVisible = !QualityPanel->isHidden();
    c.ResourcesLowEd = {ResourcesLowEd->text(), ResourcesLowEd->isEnabled()};
    c.ResourcesHighEd = {ResourcesHighEd->text(), ResourcesHighEd->isEnabled()};
    c.EndOfScaleEd = EndOfScaleEd->text();
    c.DurationEd = DurationEd->text();
    c.ScopePercentageEd = ScopePercentageEd->text();
    c.QualityPercentageEd = QualityPercentageEd->text();
    c.QualityQualityEd = QualityQualityEd->text();
    c.ResourcesMiddleEd = ResourcesMiddleEd->text();
    c.ResourcesTotalFTEEd = ResourcesTotalFTEEd->text();
    c.TotalWorkdaysEd = TotalWorkdaysEd->text();
    c.TotalWorkdaysHighLb = TotalWorkdaysHighLb->text();
    c.UserInfoLb = UserInfoLb->text();
    e.settings = FormatSettings();
    return e;
}

void TQuelmarMainFm::Restore(const TEstimate &estimate)
{
    const TEstimationState &F = estimate.state;
    const TEstimateControls &C = estimate.controls;

    // The mode: the switch is set without its event, the lock boxes with the
    // lock evaluation kept out.
    S.Calibrating = F.Calibrating;
    S.Simulating = F.Simulating;
    {
        const QSignalBlocker quiet(SimulationSw);
        SimulationSw->setChecked(F.Simulating);
    }
    {
        const TGuardFlag changing(S.LocksAreChanging);
        TimeLockCB->SetIsChecked(C.TimeLockCB);
        ScopeLockCB->SetIsChecked(C.ScopeLockCB);
        QualityLockCB->SetIsChecked(C.QualityLockCB);
        ResourcesLockCB->SetIsChecked(C.ResourcesLockCB);
    }

    WriteParameters({F.PT_ProjectDuration, F.DateSelectedDt, C.ProjectStartDE.value, F.EndOfScaleDt, C.TimeTb.value,
                     F.PT_ScopePercentage, C.ScopeTB.value, F.PT_QualityPercentage, F.QualityDescription,
                     C.QualityTB.value, F.ResourcesLowFTE, F.ResourcesHiFTE, F.ResourcesMiddleFTE,
                     F.PT_ResourcesTotalFTE, C.ResourcesTB.value});

    // What Reset leaves as it is: every other field, the values to the bit
    // (a date's time of day, a zero's sign), and the texts as they were shown.
    const TEstimationState guards = S;
    S = F;
    S.UserMovingTimeSlider = guards.UserMovingTimeSlider;
    S.SimulationStarted = guards.SimulationStarted;
    S.FormIsCreating = guards.FormIsCreating;
    S.LocksAreChanging = guards.LocksAreChanging;
    TimeTb->SetValueAtLoad(C.TimeTb.value);
    ScopeTB->SetValueAtLoad(C.ScopeTB.value);
    QualityTB->SetValueAtLoad(C.QualityTB.value);
    ResourcesTB->SetValueAtLoad(C.ResourcesTB.value);
    TotalWorkdaysTB->SetValueAtLoad(C.TotalWorkdaysTB);
    ProjectStartDE->SetValueAtLoad(C.ProjectStartDE.value);
    ProjectEndDE->SetValueAtLoad(C.ProjectEndDE.value);

    for (const auto &[edit, text] : {std::pair{ResourcesLowEd, C.ResourcesLowEd.text},
                                     {ResourcesHighEd, C.ResourcesHighEd.text},
                                     {EndOfScaleEd, C.EndOfScaleEd},
                                     {DurationEd, C.DurationEd},
                                     {ScopePercentageEd, C.ScopePercentageEd},
                                     {QualityPercentageEd, C.QualityPercentageEd},
                                     {QualityQualityEd, C.QualityQualityEd},
                                     {ResourcesMiddleEd, C.ResourcesMiddleEd},
                                     {ResourcesTotalFTEEd, C.ResourcesTotalFTEEd},
                                     {TotalWorkdaysEd, C.TotalWorkdaysEd}})
        edit->setText(text);
    TotalWorkdaysHighLb->setText(C.TotalWorkdaysHighLb);
    UserInfoLb->setText(C.UserInfoLb);

    // The enabled states: those of the mode as the switch sets them, those of
    // the inputs as the locks left them.
    CalibrationLb->setEnabled(F.Calibrating);
    SimulationLb->setEnabled(F.Simulating);
    ResetBtn->setEnabled(F.Simulating);
    for (TCheckBox *lock : LockBoxes())
        lock->setEnabled(F.Simulating);
    TimeTb->setEnabled(C.TimeTb.enabled);
    ScopeTB->setEnabled(C.ScopeTB.enabled);
    QualityTB->setEnabled(C.QualityTB.enabled);
    ResourcesTB->setEnabled(C.ResourcesTB.enabled);
    ProjectStartDE->setEnabled(C.ProjectStartDE.enabled);
    ProjectEndDE->setEnabled(C.ProjectEndDE.enabled);
    ResourcesLowEd->setEnabled(C.ResourcesLowEd.enabled);
    ResourcesHighEd->setEnabled(C.ResourcesHighEd.enabled);
    QualityPanel->setVisible(C.QualityPanelVisible);
    SetHintTextForSliders();
    ShowCalibrationMarks();

    // A range the user typed before is gone: leaving its edit checks nothing.
    ResourcesLowEd->DropPendingExit();
    ResourcesHighEd->DropPendingExit();
}

bool TQuelmarMainFm::CheckTypedRange()
{
    // The commit of a slider move: the exit of the edit that holds the focus
    // runs now, the focus staying. Its box is part of the saving.
    m_rangeRefused = false;
    return RunUserAction([this] { CommitFocusedEdit(this); }) && !m_rangeRefused;
}
