// Undo and redo of the user's steps: each step keeps the estimate and the
// scenarios before and after it, as a file keeps them, and goes back through
// the path of opening one.
#include "QuelmarBasicMainUn.h"

#include "QuelmarDocument.h"
#include "QuelmarText.h"
#include "QuelmarUndo.h"

#include <QAction>
#include <QPointer>

#include <memory>

using namespace Quelmar;

namespace {

using TShared = std::shared_ptr<const TEstimate>;
using TSharedScenarios = TQuelmarMainFm::TSharedScenarios;

// What a step goes back or forth to; each part shared with the steps beside
// it that did not change it.
struct TSnapshot {
    TShared estimate;
    TSharedScenarios scenarios;
};

QString Change(const QString &what, const QString &before, const QString &after)
{
    return QStringLiteral("%1 %2 \u2192 %3").arg(what, before, after);
}

QString Days(std::int32_t days)
{
    return days == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(days);
}

// The range before and after, each end with the digits that show its
// change: a Tab through the high end that the solver set to 14.25, shown
// "14.3", takes 14.3 from the text ("2.0–14.25 → 2.0–14.3").
QString RangeChange(const TEstimate &b, const TEstimate &a)
{
    const auto [lowBefore, lowAfter] = DistinctFTE(b.state.ResourcesLowFTE, a.state.ResourcesLowFTE);
    const auto [highBefore, highAfter] = DistinctFTE(b.state.ResourcesHiFTE, a.state.ResourcesHiFTE);
    const QString range = QStringLiteral("%1\u2013%2");
    return Change(QStringLiteral("FTE range"), range.arg(lowBefore, highBefore), range.arg(lowAfter, highAfter));
}

// What the user did, as the Undo and Redo items name it.
QString StepName(const TQuelmarMainFm &w, const QObject *origin, const TEstimate &b, const TEstimate &a)
{
    const auto lock = [&](const char *parameter, bool locked) {
        return (locked ? QStringLiteral("Lock ") : QStringLiteral("Unlock ")) + QLatin1String(parameter);
    };
    if (origin == w.ResetBtn)
        return QStringLiteral("Reset");
    if (origin == w.SimulationSw)
        return a.state.Simulating ? QStringLiteral("Switch to Simulation") : QStringLiteral("Switch to Calibration");
    if (origin == w.TimeLockCB)
        return lock("Time", a.controls.TimeLockCB);
    if (origin == w.ScopeLockCB)
        return lock("Scope", a.controls.ScopeLockCB);
    if (origin == w.QualityLockCB)
        return lock("Quality", a.controls.QualityLockCB);
    if (origin == w.ResourcesLockCB)
        return lock("Resources", a.controls.ResourcesLockCB);
    if (origin == w.TimeTb)
        return Change(QStringLiteral("Time"), Days(b.state.PT_ProjectDuration), Days(a.state.PT_ProjectDuration));
    if (origin == w.ScopeTB)
        return Change(QStringLiteral("Scope"), QStringLiteral("%1 %").arg(b.state.PT_ScopePercentage),
                      QStringLiteral("%1 %").arg(a.state.PT_ScopePercentage));
    if (origin == w.QualityTB)
        return Change(QStringLiteral("Quality"), QStringLiteral("%1 %").arg(b.state.PT_QualityPercentage),
                      QStringLiteral("%1 %").arg(a.state.PT_QualityPercentage));
    if (origin == w.ResourcesTB)
        return Change(QStringLiteral("Resources"), b.controls.ResourcesTotalFTEEd + QStringLiteral(" FTE"),
                      a.controls.ResourcesTotalFTEEd + QStringLiteral(" FTE"));
    if (origin == w.ProjectStartDE)
        return Change(QStringLiteral("Start"), DateToStr(b.controls.ProjectStartDE.value),
                      DateToStr(a.controls.ProjectStartDE.value));
    if (origin == w.ProjectEndDE)
        return Change(QStringLiteral("End"), DateToStr(b.controls.ProjectEndDE.value),
                      DateToStr(a.controls.ProjectEndDE.value));
    // A range edit's exit, or the check of a typed range before saving.
    if (b.state.ResourcesLowFTE != a.state.ResourcesLowFTE || b.state.ResourcesHiFTE != a.state.ResourcesHiFTE)
        return RangeChange(b, a);
    return QStringLiteral("Change");
}

class TEstimateHistory;

// A step: the window before and after it. A step that the command named
// keeps its name.
class TEstimateStep final : public TStep {
public:
    TEstimateStep(TEstimateHistory &history, const QObject *origin, const QString &name, TSnapshot before,
                  TSnapshot after, int session);

    const TSnapshot &After() const { return m_after; }
    void SetAfter(TSnapshot after) { m_after = std::move(after); }

protected:
    void apply(bool after) override;
    void takeIn(const TStep &later) override;

private:
    TEstimateHistory &m_history;
    const QObject *m_origin;
    bool m_named;
    TSnapshot m_before;
    TSnapshot m_after;
};

class TEstimateHistory final : public TStepHistory {
public:
    explicit TEstimateHistory(TQuelmarMainFm &window) : TStepHistory(window), m_window(window)
    {
        // The window as start-up leaves it is the first step's before.
        m_baseline = Now();
        connect(&window.Document(), &TQuelmarDocument::EstimateReplaced, this, [this] {
            Clear();
            m_baseline = Now();
        });
        // A range that saving checked is a step of its own, before the mark.
        connect(&window.Document(), &TQuelmarDocument::EstimateSaved, this, [this] {
            record(nullptr);
            SetClean();
        });
    }

    const TQuelmarMainFm &Window() const { return m_window; }

    // The window as the step left it, the estimate written as an opened
    // file's is; the focus stays where it is unless its control is disabled
    // now. An estimate that the step did not change is not written again.
    void Apply(const TSnapshot &to)
    {
        if (to.estimate != m_baseline.estimate) {
            const QPointer<QWidget> focus = m_window.focusWidget();
            m_window.Restore(*to.estimate);
            // Put back without an entry or an exit, as the window's own return is.
            if (focus && m_window.focusWidget() != focus && focus->isEnabled() && focus->isVisibleTo(&m_window))
                focus->setFocus(Qt::ActiveWindowFocusReason);
        }
        m_window.SetScenarios(to.scenarios);
        m_baseline = to;
        m_window.Document().ChangedByProgram();
    }

protected:
    bool settle() override
    {
        QObject *edit = m_window.focusWidget();
        const bool checked = m_window.CheckTypedRange();
        record(edit);
        return checked;
    }

    void actionEnded(QObject *origin) override { record(origin); }

private:
    TSnapshot Now() const
    {
        return {std::make_shared<const TEstimate>(m_window.Capture()), m_window.SharedScenarios()};
    }

    // The window as a step keeps it: a range typed and not yet checked is no
    // part of it, but waits for its check, which is a step of its own. So
    // an undo never writes back a text that no check follows, whenever a
    // user action (the recovery copy's timer among them) ended meanwhile.
    TEstimate Settled() const
    {
        TEstimate now = m_window.Capture();
        const TEstimateControls &was = m_baseline.estimate->controls;
        if (m_window.ResourcesLowEd->HasPendingExit())
            now.controls.ResourcesLowEd.text = was.ResourcesLowEd.text;
        if (m_window.ResourcesHighEd->HasPendingExit())
            now.controls.ResourcesHighEd.text = was.ResourcesHighEd.text;
        return now;
    }

    // A user action that changed the estimate or the scenarios is a step; a
    // refused range or an error that changed nothing beyond the texts typed
    // adds none, and the texts it left belong to the step before, so that a
    // redo gives them back.
    void record(QObject *origin)
    {
        const QString name = takeStepName();
        TSnapshot now{std::make_shared<const TEstimate>(Settled()), m_window.SharedScenarios()};
        const bool sameScenarios = TQuelmarMainFm::SameScenarios(now.scenarios, m_baseline.scenarios);
        if (sameScenarios)
            now.scenarios = m_baseline.scenarios;
        if (SameEstimate(*now.estimate, *m_baseline.estimate)) {
            if (sameScenarios)
                return;
            now.estimate = m_baseline.estimate;
        }
        const TEstimateControls &was = m_baseline.estimate->controls;
        const TEstimateControls &is = now.estimate->controls;
        const auto onlyTexts = [&] {
            if (!sameScenarios || (was.ResourcesLowEd.text == is.ResourcesLowEd.text && was.ResourcesHighEd.text == is.ResourcesHighEd.text))
                return false;
            TEstimate typed = *m_baseline.estimate;
            typed.controls.ResourcesLowEd.text = is.ResourcesLowEd.text;
            typed.controls.ResourcesHighEd.text = is.ResourcesHighEd.text;
            return SameEstimate(typed, *now.estimate);
        };
        if (!onlyTexts()) {
            const int session = name.isEmpty() ? SessionFor(origin) : SessionFor(nullptr);
            Push(std::make_unique<TEstimateStep>(*this, origin, name, m_baseline, now, session));
        } else if (auto *last = static_cast<TEstimateStep *>(LastStep());
                   last && last->After().estimate == m_baseline.estimate
                   && last->After().scenarios == m_baseline.scenarios) {
            last->SetAfter(now);
        }
        m_baseline = std::move(now);
    }

    TQuelmarMainFm &m_window;
    TSnapshot m_baseline; // the window after the last user action
};

TEstimateStep::TEstimateStep(TEstimateHistory &history, const QObject *origin, const QString &name,
                             TSnapshot before, TSnapshot after, int session)
    : TStep(name.isEmpty() ? StepName(history.Window(), origin, *before.estimate, *after.estimate) : name, session),
      m_history(history), m_origin(origin), m_named(!name.isEmpty()), m_before(std::move(before)),
      m_after(std::move(after))
{
}

void TEstimateStep::apply(bool after)
{
    m_history.Apply(after ? m_after : m_before);
}

void TEstimateStep::takeIn(const TStep &later)
{
    m_after = static_cast<const TEstimateStep &>(later).m_after;
    if (!m_named)
        setText(StepName(m_history.Window(), m_origin, *m_before.estimate, *m_after.estimate));
}

} // namespace

void TQuelmarMainFm::AddUndoItems()
{
    m_history = new TEstimateHistory(*this);
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    Document().AddMenuItems({m_history->UndoAction(), m_history->RedoAction(), separator});
}
