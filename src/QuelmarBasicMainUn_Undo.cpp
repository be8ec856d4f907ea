// Undo and redo of the user's steps: each step keeps the estimate before and
// after it, as a file keeps it, and goes back through the path of opening one.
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

QString Change(const QString &what, const QString &before, const QString &after)
{
    return QStringLiteral("%1 %2 \u2192 %3").arg(what, before, after);
}

QString Days(std::int32_t days)
{
    return days == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(days);
}

QString Range(const TEstimate &e)
{
    return QStringLiteral("%1\u2013%2").arg(FormatFTE(e.state.ResourcesLowFTE), FormatFTE(e.state.ResourcesHiFTE));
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
        return Change(QStringLiteral("FTE range"), Range(b), Range(a));
    return QStringLiteral("Change");
}

class TEstimateHistory;

// A step: the estimate before and after it, shared with the steps beside it
// where they meet.
class TEstimateStep final : public TStep {
public:
    TEstimateStep(TEstimateHistory &history, const QObject *origin, TShared before, TShared after, int session);

    const TShared &After() const { return m_after; }
    void SetAfter(TShared after) { m_after = std::move(after); }

protected:
    void apply(bool after) override;
    void takeIn(const TStep &later) override;

private:
    TEstimateHistory &m_history;
    const QObject *m_origin;
    TShared m_before;
    TShared m_after;
};

class TEstimateHistory final : public TStepHistory {
public:
    explicit TEstimateHistory(TQuelmarMainFm &window) : TStepHistory(window), m_window(window)
    {
        // The estimate as start-up leaves it is the first step's before.
        m_baseline = std::make_shared<const TEstimate>(window.Capture());
        connect(&window.Document(), &TQuelmarDocument::EstimateReplaced, this, [this] {
            Clear();
            m_baseline = std::make_shared<const TEstimate>(m_window.Capture());
        });
        // A range that saving checked is a step of its own, before the mark.
        connect(&window.Document(), &TQuelmarDocument::EstimateSaved, this, [this] {
            record(nullptr);
            SetClean();
        });
    }

    const TQuelmarMainFm &Window() const { return m_window; }

    // The window as the step left it, written as an opened file is; the focus
    // stays where it is unless its control is disabled now.
    void Apply(const TShared &estimate)
    {
        const QPointer<QWidget> focus = m_window.focusWidget();
        m_window.Restore(*estimate);
        // Put back without an entry or an exit, as the window's own return is.
        if (focus && m_window.focusWidget() != focus && focus->isEnabled() && focus->isVisibleTo(&m_window))
            focus->setFocus(Qt::ActiveWindowFocusReason);
        m_baseline = estimate;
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
    // A user action that changed the estimate is a step; a refused range or
    // an error that changed nothing beyond the texts typed adds none, and the
    // texts it left belong to the step before, so that a redo gives them back.
    void record(QObject *origin)
    {
        TShared now = std::make_shared<const TEstimate>(m_window.Capture());
        if (SameEstimate(*now, *m_baseline))
            return;
        const TEstimateControls &was = m_baseline->controls;
        const TEstimateControls &is = now->controls;
        const auto onlyTexts = [&] {
            if (was.ResourcesLowEd.text == is.ResourcesLowEd.text && was.ResourcesHighEd.text == is.ResourcesHighEd.text)
                return false;
            TEstimate typed = *m_baseline;
            typed.controls.ResourcesLowEd.text = is.ResourcesLowEd.text;
            typed.controls.ResourcesHighEd.text = is.ResourcesHighEd.text;
            return SameEstimate(typed, *now);
        };
        if (!onlyTexts()) {
            const int session = SessionFor(origin);
            Push(std::make_unique<TEstimateStep>(*this, origin, m_baseline, now, session));
        } else if (auto *last = static_cast<TEstimateStep *>(LastStep()); last && last->After() == m_baseline) {
            last->SetAfter(now);
        }
        m_baseline = std::move(now);
    }

    TQuelmarMainFm &m_window;
    TShared m_baseline; // the estimate after the last user action
};

TEstimateStep::TEstimateStep(TEstimateHistory &history, const QObject *origin, TShared before, TShared after, int session)
    : TStep(StepName(history.Window(), origin, *before, *after), session), m_history(history), m_origin(origin),
      m_before(std::move(before)), m_after(std::move(after))
{
}

void TEstimateStep::apply(bool after)
{
    m_history.Apply(after ? m_after : m_before);
}

void TEstimateStep::takeIn(const TStep &later)
{
    m_after = static_cast<const TEstimateStep &>(later).m_after;
    setText(StepName(m_history.Window(), m_origin, *m_before, *m_after));
}

} // namespace

void TQuelmarMainFm::AddUndoItems()
{
    m_history = new TEstimateHistory(*this);
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    Document().AddMenuItems({m_history->UndoAction(), m_history->RedoAction(), separator});
}
