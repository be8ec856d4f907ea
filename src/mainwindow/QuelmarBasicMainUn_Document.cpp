// The estimate as a file keeps it: read out of the window, and written back.
#include "QuelmarBasicMainUn.h"

#include "QuelmarGuard.h"
#include "QuelmarUserAction.h"

#include <QSignalBlocker>

using namespace Quelmar;

namespace {

template <typename... F>
struct TOverloaded : F... {
    using F::operator()...;
};

// Calls f(field, control) for every field of the controls with the window's
// control it is read from and written to, in the order of the list.
template <typename C, typename F>
void ForEachControl(const TQuelmarMainFm &w, C &controls, F &&f)
{
#define QUELMAR_CONTROL_OF(kind, member, control) f(controls.member, w.control);
    QUELMAR_ESTIMATE_CONTROLS(QUELMAR_CONTROL_OF)
#undef QUELMAR_CONTROL_OF
}

// Nothing to do for the other kinds of control. Its control is a QObject, the
// farthest base: a pass's own overload for the control's class or a nearer
// base wins over it.
constexpr auto kNone = [](const auto &, const QObject *) {};

} // namespace

TEstimate TQuelmarMainFm::Capture() const
{
    TEstimate e;
    // Between two events the guards are down; a file never holds them set.
    e.state = WithGuardsOf(S, TEstimationState{});
    ForEachControl(*this, e.controls,
                   TOverloaded{
                       [](TSliderControl &c, const TTrackBar *w) { c = {w->Value(), w->isEnabled()}; },
                       [](float &value, const TTrackBar *w) { value = w->Value(); },
                       [](TDateControl &c, const TDateEdit *w) { c = {w->Value(), w->isEnabled()}; },
                       [](bool &checked, const TCheckBox *w) { checked = w->IsChecked(); },
                       [](bool &visible, const QFrame *panel) { visible = !panel->isHidden(); },
                       [](TRangeControl &c, const TEdit *w) { c = {w->text(), w->isEnabled()}; },
                       [](QString &text, const QLineEdit *w) { text = w->text(); },
                       [](QString &text, const QLabel *w) { text = w->text(); },
                   });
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
        ForEachControl(*this, C, TOverloaded{[](bool checked, TCheckBox *box) { box->SetIsChecked(checked); }, kNone});
    }

    WriteParameters({F.PT_ProjectDuration, F.DateSelectedDt, C.ProjectStartDE.value, F.EndOfScaleDt, C.TimeTb.value,
                     F.PT_ScopePercentage, C.ScopeTB.value, F.PT_QualityPercentage, F.QualityDescription,
                     C.QualityTB.value, F.ResourcesLowFTE, F.ResourcesHiFTE, F.ResourcesMiddleFTE,
                     F.PT_ResourcesTotalFTE, C.ResourcesTB.value});

    // What Reset leaves as it is: every other field, the values to the bit
    // (a date's time of day, a zero's sign), and the texts as they were shown.
    S = WithGuardsOf(F, S);
    ForEachControl(*this, C,
                   TOverloaded{
                       [](const TSliderControl &c, TTrackBar *w) { w->SetValueAtLoad(c.value); },
                       [](float value, TTrackBar *w) { w->SetValueAtLoad(value); },
                       [](const TDateControl &c, TDateEdit *w) { w->SetValueAtLoad(c.value); },
                       kNone,
                   });
    ForEachControl(*this, C,
                   TOverloaded{
                       [](const TRangeControl &c, TEdit *w) { w->setText(c.text); },
                       [](const QString &text, QLineEdit *w) { w->setText(text); },
                       [](const QString &text, QLabel *w) { w->setText(text); },
                       kNone,
                   });

    // The enabled states: those of the mode as the switch sets them, those of
    // the inputs as the locks left them.
    CalibrationLb->setEnabled(F.Calibrating);
    SimulationLb->setEnabled(F.Simulating);
    ResetBtn->setEnabled(F.Simulating);
    for (TCheckBox *lock : LockBoxes())
        lock->setEnabled(F.Simulating);
    ForEachControl(*this, C,
                   TOverloaded{
                       [](const TSliderControl &c, TTrackBar *w) { w->setEnabled(c.enabled); },
                       [](const TDateControl &c, TDateEdit *w) { w->setEnabled(c.enabled); },
                       [](const TRangeControl &c, TEdit *w) { w->setEnabled(c.enabled); },
                       kNone,
                   });
    ForEachControl(*this, C, TOverloaded{[](bool visible, QFrame *panel) { panel->setVisible(visible); }, kNone});
    SetHintTextForSliders();
    ShowCalibrationMarks();
    ScenarioItemsFollowMode();

    // A range the user typed before is gone: leaving its edit checks nothing.
    ResourcesLowEd->DropPendingExit();
    ResourcesHighEd->DropPendingExit();
}

bool TQuelmarMainFm::CheckTypedRange()
{
    // The commit of a slider move: the exit of the edit that holds the focus
    // runs now, the focus staying (a date typed there is taken first). Its box
    // is part of the saving; the step it makes is the edit's.
    m_rangeRefused = false;
    return RunUserAction([this] { CommitFocusedEdit(this); }, focusWidget()) && !m_rangeRefused;
}
