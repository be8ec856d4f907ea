#pragma once

// Long random sessions: a seeded generator of user events, a driver that plays
// them through the real controls, the invariants checked after each event, and
// the shrinking of a failing session to the shortest event list that fails.

#include "QuelmarErrors.h"
#include "QuelmarEstimateCheck.h"
#include "QuelmarEstimateFile.h"
#include "QuelmarNumbers.h"
#include "QuelmarTestSupport.h"
#include "QuelmarTrackBar.h"
#include "QuelmarUndo.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QUndoStack>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

namespace QuelmarTest::Random {

// splitmix64: the same sequence on every platform and library, which the
// standard distributions do not promise.
class TRng {
public:
    explicit TRng(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % std::uint64_t(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }

private:
    std::uint64_t m_state;
};

enum class TKind {
    SetSlider,  // a move to a value, as one drag step or an assistive tool does
    DragSlider, // press on the thumb, a series of moves, release
    PressTrack, // press on the track beside the thumb, held for one or more steps
    PickDate,   // a date picked in the drop-down calendar
    TypeText,   // a click into a range edit and a new text typed, not yet left
    PressTab,   // Tab in the focused control
    ClickLock,
    ClickSwitch,
    ClickReset,
    ClickHelp,
    LeaveWindow, // another program becomes active
    ReturnToWindow,
    Paint, // the event loop runs and the window is drawn
};

struct TEvent {
    TKind kind = TKind::Paint;
    int target = 0;     // slider, date edit, range edit or lock box, in Time..Resources order
    double value = 0;   // slider value, or a day number for PickDate
    QList<int> moves;   // drag moves in pixels along the slider
    QString text;       // typed text
    bool shift = false; // Shift held on a track press
    bool hold = false;  // a track press held for several steps

    QString describe() const
    {
        static const char *const sliders[] = {"TimeTb", "ScopeTB", "QualityTB", "ResourcesTB"};
        static const char *const locks[] = {"TimeLockCB", "ScopeLockCB", "QualityLockCB", "ResourcesLockCB"};
        static const char *const dates[] = {"ProjectStartDE", "ProjectEndDE"};
        static const char *const edits[] = {"ResourcesLowEd", "ResourcesHighEd"};
        const QString exact = QString::number(value, 'g', 9);
        switch (kind) {
        case TKind::SetSlider:
            return QStringLiteral("move %1 to %2").arg(QLatin1String(sliders[target]), QString::number(double(float(value)), 'g', 9));
        case TKind::DragSlider: {
            QStringList steps;
            for (int m : moves)
                steps << QString::number(m);
            return QStringLiteral("drag %1 thumb by %2 px").arg(QLatin1String(sliders[target]), steps.join(u','));
        }
        case TKind::PressTrack:
            return QStringLiteral("press %1 track at value %2%3%4")
                .arg(QLatin1String(sliders[target]), exact, shift ? QStringLiteral(" with Shift") : QString(),
                     hold ? QStringLiteral(", held") : QString());
        case TKind::PickDate:
            return QStringLiteral("pick %1 %2")
                .arg(QLatin1String(dates[target]), Quelmar::ToQDate(std::int64_t(value)).toString(Qt::ISODate));
        case TKind::TypeText:
            return QStringLiteral("type \"%1\" into %2").arg(text, QLatin1String(edits[target]));
        case TKind::PressTab:
            return QStringLiteral("press Tab");
        case TKind::ClickLock:
            return QStringLiteral("click %1").arg(QLatin1String(locks[target]));
        case TKind::ClickSwitch:
            return QStringLiteral("click SimulationSw");
        case TKind::ClickReset:
            return QStringLiteral("click ResetBtn");
        case TKind::ClickHelp:
            return QStringLiteral("click HelpBtn");
        case TKind::LeaveWindow:
            return QStringLiteral("activate another program");
        case TKind::ReturnToWindow:
            return QStringLiteral("activate the main window");
        case TKind::Paint:
            return QStringLiteral("let the window paint");
        }
        return {};
    }
};

// What a session starts from: the day it runs and the desktop's locale.
struct TSessionConfig {
    std::uint64_t seed = 1;
    std::int64_t today = Day(2024, 3, 1);
    bool commaLocale = false;

    static TSessionConfig fromSeed(std::uint64_t seed)
    {
        TRng rng(seed ^ 0x5eedull);
        TSessionConfig config;
        config.seed = seed;
        config.commaLocale = seed % 2 == 0;
        // Mostly an ordinary day; sometimes one near either end of the years
        // the date edits show.
        switch (rng.below(6)) {
        case 0:
            config.today = Day(rng.between(100, 130), rng.between(1, 12), rng.between(1, 28));
            break;
        case 1:
            config.today = Day(rng.between(9960, 9999), rng.between(1, 12), rng.between(1, 28));
            break;
        default:
            config.today = Day(rng.between(1990, 2060), rng.between(1, 12), rng.between(1, 28));
            break;
        }
        return config;
    }
    QString describe() const
    {
        return QStringLiteral("seed %1, today %2, locale %3")
            .arg(seed)
            .arg(Quelmar::ToQDate(today).toString(Qt::ISODate), commaLocale ? QStringLiteral("de_DE") : QStringLiteral("en_US"));
    }
};

inline bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
inline bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// The approximate total workdays as the overview shows them, computed apart
// from the program: the weekdays of a short project times the FTE, else
// d × FTE × 0.6, rounded half to even, held at the ends of the 32-bit field
// and 0 for NaN.
inline std::int32_t ExpectedWorkdays(std::int32_t days, float fte)
{
    double w = double(days) * double(fte) * double(0.6f);
    if (days >= 1 && days <= 6)
        w = double(days) * double(fte);
    else if (days >= 7 && days <= 13)
        w = double(days - 2) * double(fte);
    else if (days >= 14 && days <= 20)
        w = double(days - 4) * double(fte);
    if (std::isnan(w))
        return 0;
    if (w >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (w <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(std::nearbyint(w));
}

// One running program, the events a user can reach in it, and the invariants
// that hold after every completed event.
class TSession {
public:
    explicit TSession(const TSessionConfig &config)
        : m_program(config.today,
                    config.commaLocale ? QLocale(QLocale::German, QLocale::Germany) : QLocale(QLocale::English, QLocale::UnitedStates)),
          m_fm(*m_program.main)
    {
        m_other.resize(200, 100);
        m_before = m_fm.State();
        m_highestScale = m_fm.State().TotalWorkdaysHigh;
        m_typed = {m_fm.ResourcesLowEd->text(), m_fm.ResourcesHighEd->text()};
        for (int i = 0; i < 4; ++i)
            m_stepTimers[std::size_t(i)] = &TTestStepTimer::InstallIn(slider(i));
        m_undoRng = TRng(config.seed ^ 0x0d0e5ull);
        m_settled = m_fm.Capture();
    }

    // Plays the event if its control is within the user's reach now; an event
    // out of reach (a replayed one after shrinking) does nothing.
    void play(const TEvent &e)
    {
        m_before = m_fm.State();
        m_boxesBefore = m_closer.seen.size();
        m_qualityAtBottomBefore = m_fm.QualityTB->Value() == m_fm.QualityTB->Max();
        m_locksBefore = lockStates();
        m_focusInRangeEdit = m_fm.focusWidget() == m_fm.ResourcesLowEd || m_fm.focusWidget() == m_fm.ResourcesHighEd;
        m_played = e;
        m_playedReachable = reachable(e);
        if (!m_playedReachable)
            return;
        ++m_counts[std::size_t(e.kind)];
        if (m_fm.State().Simulating && (e.kind == TKind::SetSlider || e.kind == TKind::DragSlider || e.kind == TKind::PressTrack))
            ++m_simulationMoves;
        switch (e.kind) {
        case TKind::SetSlider:
            slider(e.target)->UserSetValue(float(e.value));
            break;
        case TKind::DragSlider:
            DragThumb(slider(e.target), e.moves);
            break;
        case TKind::PressTrack:
            pressTrack(e.target, e.value, e.shift, e.hold);
            break;
        case TKind::PickDate:
            pickDate(e);
            break;
        case TKind::TypeText:
            type(e.target, e.text);
            break;
        case TKind::PressTab:
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_program.main.get(), Qt::Key_Tab);
            break;
        case TKind::ClickLock:
            TProgram::click(lock(e.target));
            break;
        case TKind::ClickSwitch:
            m_program.flipSwitch();
            break;
        case TKind::ClickReset:
            TProgram::click(m_fm.ResetBtn);
            break;
        case TKind::ClickHelp:
            TProgram::click(m_fm.HelpBtn);
            break;
        case TKind::LeaveWindow:
            m_other.show();
            activate(&m_other);
            break;
        case TKind::ReturnToWindow:
            activate(&m_fm);
            break;
        case TKind::Paint:
            m_fm.repaint();
            break;
        }
        // The event loop runs between two actions of a user, who acts only
        // once a closed box has handed the activation back to its window.
        QCoreApplication::processEvents();
        const auto settled = [] {
            const QWidget *active = QApplication::activeWindow();
            return active && !qobject_cast<const QMessageBox *>(active);
        };
        if (m_closer.seen.size() != m_boxesBefore && !QTest::qWaitFor(settled, 1000))
            qWarning("no window got the activation back after a box");
    }

    TEvent generate(TRng &rng) const
    {
        // Weights per kind, in the order of TKind. While simulation mode waits
        // for exactly two unlocked parameters the lock boxes are the thing to
        // click, so that most sessions spend their time simulating.
        const auto &s = m_fm.State();
        const bool waiting = s.Simulating && s.NumberOfLocks != 2;
        const int lockWeight = waiting ? 400 : 30;
        const int switchWeight = s.Simulating ? 10 : 40;
        const std::array<int, 13> weights{300, 150, 15, 60, 80, 40, lockWeight, switchWeight, 20, 10, 15, 30, 20};
        int total = 0;
        for (int w : weights)
            total += w;
        for (;;) {
            int roll = rng.below(total);
            std::size_t k = 0;
            while (roll >= weights[k])
                roll -= weights[k++];
            TEvent e;
            e.kind = TKind(k);
            switch (e.kind) {
            case TKind::SetSlider:
                e.target = rng.below(4);
                e.value = sliderValue(rng, slider(e.target)->Value());
                break;
            case TKind::DragSlider: {
                e.target = rng.below(4);
                const int count = rng.between(1, 12);
                for (int i = 0; i < count; ++i)
                    e.moves << (rng.chance(0.05) ? rng.between(-300, 300) : rng.between(-25, 25));
                break;
            }
            case TKind::PressTrack:
                e.target = rng.below(4);
                e.value = rng.unit() * 100;
                e.shift = rng.chance(0.5);
                e.hold = rng.chance(0.05);
                break;
            case TKind::PickDate:
                e.target = rng.below(2);
                e.value = double(dayToPick(rng));
                break;
            case TKind::TypeText:
                e.target = rng.below(2);
                e.text = fteText(rng);
                break;
            case TKind::ClickLock:
                e.target = rng.below(4);
                break;
            default:
                break;
            }
            if (reachable(e))
                return e;
        }
    }

    TProgram &program() { return m_program; }
    // The window of another program, which takes the activation away.
    QWidget &otherWindow() { return m_other; }

    // The first invariant that the last event broke, as "name: detail", or an
    // empty text.
    QString check()
    {
        const auto &s = m_fm.State();
        QStringList broken;
        const auto expect = [&](bool holds, const char *name, const QString &detail) {
            if (!holds && broken.isEmpty())
                broken << QLatin1String(name) + QStringLiteral(": ") + detail;
        };
        const bool boxShown = m_closer.seen.size() != m_boxesBefore;
        const bool reached = m_playedReachable;

        expect(!s.SimulationStarted && !s.UserMovingTimeSlider && !s.FormIsCreating && !s.LocksAreChanging, "guards",
               QStringLiteral("SimulationStarted %1, UserMovingTimeSlider %2, FormIsCreating %3, LocksAreChanging %4")
                   .arg(s.SimulationStarted)
                   .arg(s.UserMovingTimeSlider)
                   .arg(s.FormIsCreating)
                   .arg(s.LocksAreChanging));
        expect(s.Calibrating == !s.Simulating && m_fm.SimulationSw->IsChecked() == s.Simulating
                   && m_fm.CalibrationLb->isEnabled() == s.Calibrating && m_fm.SimulationLb->isEnabled() == s.Simulating
                   && m_fm.ResetBtn->isEnabled() == s.Simulating,
               "mode", QStringLiteral("Calibrating %1, Simulating %2, switch %3").arg(s.Calibrating).arg(s.Simulating).arg(m_fm.SimulationSw->IsChecked()));

        for (Quelmar::TTrackBar *bar : {m_fm.TimeTb, m_fm.ScopeTB, m_fm.QualityTB, m_fm.ResourcesTB, m_fm.TotalWorkdaysTB})
            expect(bar->Value() >= 0.0f && bar->Value() <= 100.0f, "slider range",
                   QStringLiteral("%1 at %2").arg(bar->objectName()).arg(double(bar->Value())));

        checkTexts(expect);
        checkWorkdays(expect);
        checkControls(expect);
        checkTriangle(expect);
        checkReopen(expect);

        // The duration counts both ends of the dates, as far as the 32-bit
        // hour count that places the end date does not wrap. A duration below
        // 1 (the moved parameter is never limited) puts the end date before
        // the start date; scale lengths beyond 21 million days wrap the 32-bit
        // day count that places it, and the duration counts the days between
        // the two dates without sign.
        if (std::abs(std::int64_t(s.PT_ProjectDuration) - 1) <= std::numeric_limits<std::int32_t>::max() / 24) {
            const std::int64_t days = Quelmar::DayOf(s.DateSelectedDt) - m_fm.ProjectStartDE->Date() + 1;
            const std::int64_t unsignedDays = std::abs(days - 1) + 1;
            expect(days == s.PT_ProjectDuration || unsignedDays == s.PT_ProjectDuration, "duration",
                   QStringLiteral("%1 days but %2 from the start date to the end date").arg(s.PT_ProjectDuration).arg(days));
        }
        // The end date shown is the one last computed, unless the user entered
        // one before the start date, which is ignored and stays shown.
        if (m_fm.ProjectEndDE->Date() == Quelmar::DayOf(s.DateSelectedDt))
            m_endDateIgnored = false;
        else if (m_played.kind == TKind::PickDate && m_played.target == 1 && reached
                 && std::int64_t(m_played.value) < m_fm.ProjectStartDE->Date())
            m_endDateIgnored = true;
        expect(m_endDateIgnored || m_fm.ProjectEndDE->Date() == Quelmar::DayOf(s.DateSelectedDt), "end date shown",
               QStringLiteral("%1 shown, %2 computed").arg(m_fm.ProjectEndDE->Date()).arg(s.DateSelectedDt));

        // The snapshot is taken at every switch into simulation mode and
        // touched by nothing else.
        const bool switchedOn = m_played.kind == TKind::ClickSwitch && reached && s.Simulating;
        if (switchedOn) {
            // Entering simulation mode changes no value, so the live values are
            // still those that the snapshot took.
            expect(snapshotOfLive(s), "snapshot taken", QStringLiteral("differs from the values at the switch"));
            expect(SameBits(s.PT_CalibrationFactorReal, Factor(s)), "calibration factor",
                   QStringLiteral("%1 instead of %2").arg(s.PT_CalibrationFactorReal).arg(Factor(s)));
            m_qualityPanelHidden = m_qualityAtBottomBefore;
        } else {
            expect(sameSnapshot(m_before, s), "snapshot unchanged", QStringLiteral("changed by %1").arg(m_played.describe()));
            expect(!s.Simulating || SameBits(s.PT_CalibrationFactorReal, m_before.PT_CalibrationFactorReal),
                   "calibration factor", QStringLiteral("changed during simulation"));
        }
        if (!s.Simulating)
            m_qualityPanelHidden = false;
        expect(m_fm.QualityPanel->isVisibleTo(&m_fm) == !m_qualityPanelHidden, "quality panel",
               QStringLiteral("visible %1").arg(m_fm.QualityPanel->isVisibleTo(&m_fm)));

        // Reset and the switch back give the snapshot back exactly.
        const bool restored = reached
            && (m_played.kind == TKind::ClickReset || (m_played.kind == TKind::ClickSwitch && s.Calibrating));
        if (restored && !boxShown) {
            const QString diff = differencesFromSnapshot(s);
            expect(diff.isEmpty(), "reset", diff);
            if (m_played.kind == TKind::ClickReset)
                expect(lockStates() == m_locksBefore, "reset", QStringLiteral("changed the locks"));
        }

        // What a single event may change. A click that takes the focus from a
        // range edit runs the edit's exit first, which may change the range.
        if (reached && !boxShown && !m_focusInRangeEdit)
            checkScopeOfChange(expect);

        m_highestScale = std::max(m_highestScale, s.TotalWorkdaysHigh);
        m_digest = Digest(m_digest, s, m_fm);
        return broken.isEmpty() ? QString() : broken.first();
    }

    // Undo and redo at random points, decided by a stream of their own so that
    // the session's events stay the same: k steps undone give the estimate as
    // it was before the k-th step back, redone the estimate before the undo.
    // The estimate before each step is the one after the event before it, as
    // the history holds it: a range typed and not yet checked is no part of
    // it. Where one waits, the undo point is Ctrl+Z as the user presses it,
    // which checks the range first (checkTypedUndo).
    QString checkUndo()
    {
        const Quelmar::TStepHistory &history = m_fm.History();
        const int index = history.Index();
        const QUndoCommand *top = index > 0 ? history.Stack()->command(index - 1) : nullptr;
        if (top != m_top) {
            // The steps after the last one seen are new; at the limit as many
            // of the oldest made room for them.
            int seen = -1;
            for (int i = index - 1; i >= 0 && m_top; --i) {
                if (history.Stack()->command(i) == m_top) {
                    seen = i;
                    break;
                }
            }
            const int fresh = index - 1 - seen;
            const int dropped = int(m_stepBefore.size()) + fresh - index;
            if (dropped > 0)
                m_stepBefore.remove(0, std::min(dropped, int(m_stepBefore.size())));
            m_stepBefore << m_settled;
            while (index > m_stepBefore.size())
                m_stepBefore << std::nullopt; // several steps in one event
        }
        m_top = top;
        const bool typed = m_fm.ResourcesLowEd->HasPendingExit() || m_fm.ResourcesHighEd->HasPendingExit();
        m_settled = settledCapture();
        // Each undo point writes the window back 2k times: rare enough that the
        // sessions stay within the test command's time.
        if (!m_undoRng.chance(0.01) || index == 0)
            return {};
        if (typed)
            return checkTypedUndo();
        const int k = m_undoRng.between(1, std::min(index, 8));
        const std::optional<Quelmar::TEstimate> &earlier = m_stepBefore[index - k];
        if (!earlier)
            return {};
        const Quelmar::TEstimate now = *m_settled;
        QWidget *focus = m_fm.focusWidget();
        const auto differs = [](const Quelmar::TEstimate &expected, const Quelmar::TEstimate &actual) {
            const QString state = FirstDifference(StateText(expected.state), StateText(actual.state));
            return !state.isEmpty() ? state
                                    : FirstDifference(QString::fromUtf8(Quelmar::EstimateToJson(expected)).split(u'\n'),
                                                      QString::fromUtf8(Quelmar::EstimateToJson(actual)).split(u'\n'));
        };
        for (int i = 0; i < k; ++i) {
            if (!m_fm.History().Undo())
                return QStringLiteral("undo: step %1 of %2 back not undone").arg(i + 1).arg(k);
        }
        if (!Quelmar::SameEstimate(m_fm.Capture(), *earlier))
            return QStringLiteral("undo: %1 steps back, not the estimate before them: %2").arg(k).arg(differs(*earlier, m_fm.Capture()));
        for (int i = 0; i < k; ++i) {
            if (!m_fm.History().Redo())
                return QStringLiteral("redo: step %1 of %2 not redone").arg(i + 1).arg(k);
        }
        if (!Quelmar::SameEstimate(m_fm.Capture(), now))
            return QStringLiteral("redo: %1 steps, not the estimate before the undo: %2").arg(k).arg(differs(now, m_fm.Capture()));
        // The user would have clicked back where a step took the focus's control away.
        if (focus && m_fm.focusWidget() != focus)
            focus->setFocus(Qt::ActiveWindowFocusReason);
        m_undone += k;
        ++m_undoChecks;
        return {};
    }

    // Ctrl+Z while a range typed waits for its check, in the active window as
    // the user presses it. Taken, the range is a step of its own, which the
    // undo takes back: the window is the one before the typing, no check
    // waits, and every control shows what the estimate holds; redone, the
    // range typed, its edit showing the end taken. Taken without a change,
    // the undo takes back the step before. Refused or no number, the box
    // stops the undo: nothing is undone.
    QString checkTypedUndo()
    {
        if (QApplication::activeWindow() != &m_fm)
            return {};
        Quelmar::TStepHistory &history = m_fm.History();
        const int index = history.Index();
        const int count = history.Count();
        const Quelmar::TEstimate beforeTyping = *m_settled;
        const std::optional<Quelmar::TEstimate> beforeLast = m_stepBefore.value(index - 1);
        const qsizetype boxes = m_closer.seen.size();
        const int target = m_fm.ResourcesLowEd->HasPendingExit() ? 0 : 1;
        const auto settled = [this] { return QApplication::activeWindow() == &m_fm; };
        const auto pending = [this] { return m_fm.ResourcesLowEd->HasPendingExit() || m_fm.ResourcesHighEd->HasPendingExit(); };
        const auto shows = [this](int i) {
            const Quelmar::TEdit *e = edit(i);
            const float end = i == 0 ? m_fm.State().ResourcesLowFTE : m_fm.State().ResourcesHiFTE;
            return e->text() == Quelmar::FormatFTE(end);
        };
        const auto done = [&] {
            m_settled = settledCapture();
            m_typed[std::size_t(target)] = edit(target)->text();
            ++m_typedUndoChecks;
            return QString();
        };

        const QUndoCommand *last = history.Stack()->command(index - 1);
        history.UndoAction()->trigger();
        if (m_closer.seen.size() != boxes) {
            if (!QTest::qWaitFor(settled, 1000))
                qWarning("no window got the activation back after a box");
            if (history.Index() != index || history.Count() != count)
                return QStringLiteral("typed undo: a box, but a step was undone");
            if (StateText(m_fm.State()) != StateText(beforeTyping.state))
                return QStringLiteral("typed undo: a box, but the state changed");
            return done();
        }
        if (pending())
            return QStringLiteral("typed undo: a check still waits after the undo");
        // A new step was undone, or the last one: at the limit of the history
        // the new step took the place of the oldest.
        const bool newStep = history.Stack()->command(history.Index()) != last;
        const bool dropped = history.Count() == count;
        if (newStep && history.Index() == (dropped ? index - 1 : index)) {
            if (!Quelmar::SameEstimate(m_fm.Capture(), beforeTyping))
                return QStringLiteral("typed undo: not the estimate before the typing: %1")
                    .arg(Quelmar::EstimateDifference(beforeTyping, m_fm.Capture()));
            history.RedoAction()->trigger();
            if (history.Index() != history.Count() || !shows(target))
                return QStringLiteral("typed undo: redone, %1 shows \"%2\"").arg(edit(target)->objectName(), edit(target)->text());
            if (dropped && !m_stepBefore.isEmpty())
                m_stepBefore.removeFirst();
            m_stepBefore << beforeTyping;
            m_top = history.Stack()->command(history.Index() - 1);
            return done();
        }
        if (!newStep && history.Count() == count && history.Index() == index - 1) {
            if (beforeLast && !Quelmar::SameEstimate(m_fm.Capture(), *beforeLast))
                return QStringLiteral("typed undo: the range unchanged, not the estimate before the last step: %1")
                    .arg(Quelmar::EstimateDifference(*beforeLast, m_fm.Capture()));
            history.RedoAction()->trigger();
            if (history.Index() != index || StateText(m_fm.State()) != StateText(beforeTyping.state))
                return QStringLiteral("typed undo: the step before not redone as it was");
            return done();
        }
        return QStringLiteral("typed undo: %1 steps, at %2, from %3 at %4").arg(history.Count()).arg(history.Index()).arg(count).arg(index);
    }

    // The parameters and locks as they stand, for a trace of the session.
    QString brief() const
    {
        const auto &s = m_fm.State();
        const std::array<bool, 4> locked = lockStates();
        return QStringLiteral("%1 locks %2%3%4%5, %6 days, scope %7, quality %8, %9 FTE (%10 to %11), factor %12")
            .arg(s.Simulating ? QStringLiteral("simulation") : QStringLiteral("calibration"))
            .arg(locked[0])
            .arg(locked[1])
            .arg(locked[2])
            .arg(locked[3])
            .arg(s.PT_ProjectDuration)
            .arg(s.PT_ScopePercentage)
            .arg(s.PT_QualityPercentage)
            .arg(double(s.PT_ResourcesTotalFTE))
            .arg(double(s.ResourcesLowFTE))
            .arg(double(s.ResourcesHiFTE))
            .arg(s.PT_CalibrationFactorReal);
    }

    // What the session went through, for the log of a long run.
    QString summary() const
    {
        static const char *const names[] = {"set", "drag", "press", "date", "type", "tab", "lock", "switch",
                                            "reset", "help", "leave", "return", "paint"};
        QStringList parts;
        for (std::size_t i = 0; i < m_counts.size(); ++i)
            parts << QStringLiteral("%1 %2").arg(QLatin1String(names[i])).arg(m_counts[i]);
        return parts.join(QStringLiteral(", "))
            + QStringLiteral("; %1 slider events in simulation mode; %2 boxes answered; %3 states checked as opened, "
                             "%4 of them written and read back; %5 undo points, %6 steps undone and redone, %7 "
                             "undo points after a range typed; states digest %8")
                  .arg(m_simulationMoves)
                  .arg(m_closer.seen.size())
                  .arg(m_checked)
                  .arg(m_written)
                  .arg(m_undoChecks)
                  .arg(m_undone)
                  .arg(m_typedUndoChecks)
                  .arg(m_digest, 16, 16, QLatin1Char('0'));
    }

    // Folds the state and what the window shows after an event into a running
    // hash: two builds that play a seed into the same states print the same
    // digest.
    static std::uint64_t Digest(std::uint64_t hash, const TQuelmarMainFm::TState &s, const TQuelmarMainFm &fm)
    {
        QByteArray bytes;
        const auto add = [&](const auto &value) { bytes.append(reinterpret_cast<const char *>(&value), sizeof value); };
        QStringList texts;
        Quelmar::ForEachStateField(s, [&](const char *, const auto &value, Quelmar::TStateKind) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, QString>)
                texts << value;
            else
                add(value);
        });
        for (const QLineEdit *edit : fm.findChildren<QLineEdit *>())
            texts << edit->objectName() + u'=' + edit->text();
        for (const Quelmar::TTrackBar *bar : fm.findChildren<Quelmar::TTrackBar *>())
            add(bar->Value());
        bytes.append(texts.join(u'|').toUtf8());
        for (const char c : bytes)
            hash = (hash ^ std::uint8_t(c)) * 0x100000001b3ull; // FNV-1a
        return hash;
    }

private:
    using TExpect = std::function<void(bool, const char *, const QString &)>;

    Quelmar::TTrackBar *slider(int i) const
    {
        return std::array{m_fm.TimeTb, m_fm.ScopeTB, m_fm.QualityTB, m_fm.ResourcesTB}[std::size_t(i)];
    }
    Quelmar::TCheckBox *lock(int i) const
    {
        return std::array{m_fm.TimeLockCB, m_fm.ScopeLockCB, m_fm.QualityLockCB, m_fm.ResourcesLockCB}[std::size_t(i)];
    }
    Quelmar::TDateEdit *dateEdit(int i) const { return i == 0 ? m_fm.ProjectStartDE : m_fm.ProjectEndDE; }
    Quelmar::TEdit *edit(int i) const { return i == 0 ? m_fm.ResourcesLowEd : m_fm.ResourcesHighEd; }

    std::array<bool, 4> lockStates() const
    {
        return {lock(0)->IsChecked(), lock(1)->IsChecked(), lock(2)->IsChecked(), lock(3)->IsChecked()};
    }

    bool usable(const QWidget *w) const { return w->isEnabled() && w->isVisibleTo(&m_fm); }

    bool reachable(const TEvent &e) const
    {
        switch (e.kind) {
        case TKind::SetSlider:
        case TKind::DragSlider:
        case TKind::PressTrack:
            return usable(slider(e.target));
        case TKind::PickDate:
            return usable(dateEdit(e.target));
        case TKind::TypeText:
            return usable(edit(e.target));
        case TKind::ClickLock:
            return usable(lock(e.target));
        case TKind::ClickReset:
            return usable(m_fm.ResetBtn);
        case TKind::ReturnToWindow:
            return !m_fm.isActiveWindow();
        case TKind::PressTab:
        case TKind::ClickSwitch:
        case TKind::ClickHelp:
        case TKind::LeaveWindow:
        case TKind::Paint:
            return true;
        }
        return false;
    }

    static double sliderValue(TRng &rng, float current)
    {
        switch (rng.below(8)) {
        case 0:
        case 1:
            return rng.between(0, 100);
        case 2:
        case 3:
            return rng.unit() * 100;
        case 4:
            return rng.chance(0.5) ? 0 : 100;
        case 5:
            return rng.between(0, 99) + 0.5;
        case 6: {
            const double tiny = std::pow(10.0, -rng.between(1, 6));
            return rng.chance(0.5) ? tiny : 100 - tiny;
        }
        default:
            return std::clamp(double(current) + (rng.chance(0.5) ? 1 : -1) * (rng.chance(0.5) ? 1 : rng.unit()), 0.0, 100.0);
        }
    }

    std::int64_t dayToPick(TRng &rng) const
    {
        const std::int64_t start = m_fm.ProjectStartDE->Date();
        std::int64_t day = 0;
        switch (rng.below(5)) {
        case 0:
            day = start + rng.between(-5, 5);
            break;
        case 1:
        case 2:
            day = start + rng.between(-30, 400);
            break;
        case 3:
            // Near the end date shown, or for the start date near the one that
            // keeps the end date shown where it is.
            day = m_fm.ProjectEndDE->Date() + rng.between(-3, 3);
            if (rng.chance(0.5))
                day -= m_fm.State().PT_ProjectDuration - 1;
            break;
        default:
            day = Day(rng.between(100, 9999), rng.between(1, 12), rng.between(1, 28));
            break;
        }
        return std::clamp(day, Day(100, 1, 1), Day(9999, 12, 31));
    }

    QString fteText(TRng &rng) const
    {
        const QString sep = Quelmar::FormatSettings().decimalSeparator;
        const QString wrongSep = sep == QLatin1String(".") ? QStringLiteral(",") : QStringLiteral(".");
        const auto number = [&](double v) { return QString::number(v, 'f', rng.between(0, 3)).replace(u'.', sep); };
        switch (rng.below(16)) {
        case 0:
        case 1:
        case 2:
            return QString::number(rng.between(0, 60));
        case 3:
        case 4:
            return number(rng.unit() * 60);
        case 5:
            return number(-rng.unit() * 50);
        case 6:
            return number(rng.unit() * 60).replace(sep, wrongSep);
        case 7: {
            static const char *const huge[] = {"1e38", "3.4e38", "3.5e38", "1e300", "1e308", "1e309", "9e18", "9.3e18",
                                               "-9.3e18", "2147483648", "1e10", "123456789"};
            return QString::fromLatin1(huge[rng.below(12)]).replace(u'.', sep);
        }
        case 8: {
            static const char *const tiny[] = {"1e-45", "1e-46", "1e-400", "0.0001", "-0", "0.05", "0.04999", "-0.04"};
            return QString::fromLatin1(tiny[rng.below(8)]).replace(u'.', sep);
        }
        case 9: {
            static const char *const bad[] = {"", " ", "abc", "1e", "--1", "+", "1 000", "INF", "NAN", "-INF", "0x1A",
                                              "1..5", "e5", "5e+", "\u00bd", "\u0663", "\u221e", "1,000.5", "12a"};
            return QString::fromUtf8(bad[rng.below(19)]);
        }
        case 10: {
            static const char *const odd[] = {" 7 ", "+5", "5.", ".5", "1E2", "2.5", "3.5", "0.35", "15.25", "1e1"};
            return QString::fromLatin1(odd[rng.below(10)]).replace(u'.', sep);
        }
        case 11:
            return QString(rng.between(20, 330), u'9');
        case 12:
            return Quelmar::FormatFTE(std::bit_cast<float>(std::uint32_t(rng.next())));
        case 13:
            return edit(rng.below(2))->text();
        default:
            return number(rng.unit() * 40);
        }
    }

    // Presses beside the thumb (never on it) and holds until the first step,
    // or for the second step and three repeats. The steps come on the
    // session's own clock, as they would after that long.
    void pressTrack(int target, double value, bool shift, bool hold)
    {
        Quelmar::TTrackBar *bar = slider(target);
        TTestStepTimer &clock = *m_stepTimers[std::size_t(target)];
        double pointer = bar->PositionOfValue(value);
        const double thumb = bar->PositionOfValue(bar->Value());
        if (std::abs(pointer - thumb) <= Quelmar::TTrackBar::kThumbLength)
            pointer = thumb + (thumb < bar->height() / 2.0 ? 2 : -2) * Quelmar::TTrackBar::kThumbLength;
        const QPoint at(bar->width() / 2, int(std::lround(pointer)));
        const float start = bar->Value();
        QTest::mousePress(bar, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::KeyboardModifiers(), at);
        for (int waited = 0; bar->Value() == start && waited < 300; ++waited)
            clock.Advance(1);
        if (hold && qEnvironmentVariableIsEmpty("QUELMAR_NO_HOLD"))
            clock.Advance(Quelmar::TTrackBar::kSecondStepMs + 3 * Quelmar::TTrackBar::kRepeatStepMs);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    }

    static void activate(QWidget *window)
    {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window, 1000))
            qWarning("%s did not become active", qPrintable(window->objectName()));
    }

    void pickDate(const TEvent &e)
    {
        TProgram::pickDate(dateEdit(e.target), Quelmar::ToQDate(std::int64_t(e.value)));
    }

    // Clicks into the edit and types over its text. If leaving another edit
    // moved the focus elsewhere (a box came up and the window took the focus
    // back), the user's keys do not reach this edit and nothing is typed.
    void type(int target, const QString &text)
    {
        Quelmar::TEdit *e = edit(target);
        TProgram::click(e);
        if (QApplication::focusWidget() != e)
            return;
        // The text the history holds until the range typed is checked.
        if (!m_typedPending[std::size_t(target)] || !e->HasPendingExit())
            m_textBeforeTyping[std::size_t(target)] = e->text();
        m_typedPending[std::size_t(target)] = true;
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        // QTest::keyClicks knows only ASCII; other characters come as the
        // text of a key without a code, as an input method delivers them.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, e, c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
        m_typed[std::size_t(target)] = e->text();
    }

    // The window as the history holds it: a range edit whose typed text waits
    // for its check shows the text from before the typing.
    Quelmar::TEstimate settledCapture()
    {
        Quelmar::TEstimate e = m_fm.Capture();
        for (int i = 0; i < 2; ++i) {
            if (!edit(i)->HasPendingExit())
                m_typedPending[std::size_t(i)] = false;
            else if (m_typedPending[std::size_t(i)])
                (i == 0 ? e.controls.ResourcesLowEd : e.controls.ResourcesHighEd).text = m_textBeforeTyping[std::size_t(i)];
        }
        return e;
    }

    void checkTexts(const TExpect &expect) const
    {
        const auto &s = m_fm.State();
        const auto shows = [&](const QLineEdit *edit, const QString &text) {
            expect(edit->text() == text, "texts",
                   QStringLiteral("%1 shows \"%2\", not \"%3\"").arg(edit->objectName(), edit->text(), text));
        };
        shows(m_fm.DurationEd, Quelmar::IntToStr(s.PT_ProjectDuration));
        shows(m_fm.ScopePercentageEd, Quelmar::IntToStr(s.PT_ScopePercentage) + u'%');
        shows(m_fm.QualityPercentageEd, Quelmar::IntToStr(s.PT_QualityPercentage) + u'%');
        shows(m_fm.QualityQualityEd, s.QualityDescription);
        expect(s.QualityDescription == TQuelmarMainFm::ReturnQualityText(s.PT_QualityPercentage), "texts",
               QStringLiteral("quality %1 described as \"%2\"").arg(s.PT_QualityPercentage).arg(s.QualityDescription));
        shows(m_fm.ResourcesTotalFTEEd, Quelmar::FormatFTE(s.PT_ResourcesTotalFTE));
        shows(m_fm.ResourcesMiddleEd, Quelmar::FormatFTE(s.ResourcesMiddleFTE));
        shows(m_fm.EndOfScaleEd, Quelmar::DateToStr(s.EndOfScaleDt));
        shows(m_fm.TotalWorkdaysEd, Quelmar::IntToStr(s.TotalWorkdays));

        // The range edits show their end, or what the user typed last and the
        // program has not taken; the slider mapping keeps the low text and
        // uses it rounded.
        const QString high = m_fm.ResourcesHighEd->text();
        expect(high == Quelmar::FormatFTE(s.ResourcesHiFTE) || high == m_typed[1], "texts",
               QStringLiteral("ResourcesHighEd shows \"%1\" for %2").arg(high).arg(double(s.ResourcesHiFTE)));
        const QString low = m_fm.ResourcesLowEd->text();
        bool lowRounded = false;
        try {
            lowRounded = SameBits(float(Quelmar::Round(Quelmar::StrToFloat(low))), s.ResourcesLowFTE);
        } catch (const Quelmar::EConvertError &) {
        }
        expect(low == Quelmar::FormatFTE(s.ResourcesLowFTE) || lowRounded || low == m_typed[0], "texts",
               QStringLiteral("ResourcesLowEd shows \"%1\" for %2").arg(low).arg(double(s.ResourcesLowFTE)));
    }

    void checkWorkdays(const TExpect &expect) const
    {
        const auto &s = m_fm.State();
        expect(m_fm.TotalWorkdaysHighLb->text() == Quelmar::IntToStr(s.TotalWorkdaysHigh) && s.TotalWorkdaysHigh >= 2000
                   && s.TotalWorkdaysHigh >= m_highestScale,
               "workdays scale",
               QStringLiteral("label \"%1\", field %2, highest so far %3")
                   .arg(m_fm.TotalWorkdaysHighLb->text())
                   .arg(s.TotalWorkdaysHigh)
                   .arg(m_highestScale));
        expect(s.TotalWorkdays < s.TotalWorkdaysHigh || s.TotalWorkdaysHigh == std::numeric_limits<std::int32_t>::max(),
               "workdays scale", QStringLiteral("total %1 not below the scale %2").arg(s.TotalWorkdays).arg(s.TotalWorkdaysHigh));
        const double share = double(std::int64_t(s.TotalWorkdaysHigh) - s.TotalWorkdays) / double(s.TotalWorkdaysHigh);
        const float bar = float(std::clamp(100.0 - std::nearbyint(share * 100.0), 0.0, 100.0));
        expect(m_fm.TotalWorkdaysTB->Value() == bar, "workdays bar",
               QStringLiteral("at %1 for %2 of %3").arg(double(m_fm.TotalWorkdaysTB->Value())).arg(s.TotalWorkdays).arg(s.TotalWorkdaysHigh));
        // The overview always shows the duration and the resources in effect.
        expect(s.TotalWorkdays == ExpectedWorkdays(s.PT_ProjectDuration, s.PT_ResourcesTotalFTE), "workdays",
               QStringLiteral("%1 for %2 days and %3 FTE").arg(s.TotalWorkdays).arg(s.PT_ProjectDuration).arg(double(s.PT_ResourcesTotalFTE)));
    }

    // In simulation mode the triangle holds after every event: progress part
    // × duration = factor × scope. Each whole number that a solver rounds
    // (duration, scope, quality) may stand half a unit off, which moves the
    // two sides apart by at most half of that number's weight.
    void checkTriangle(const TExpect &expect) const
    {
        const auto &s = m_fm.State();
        if (!s.Simulating)
            return;
        const double factor = s.PT_CalibrationFactorReal;
        const double total = s.PT_ResourcesTotalFTE;
        const double days = s.PT_ProjectDuration;
        const double scope = s.PT_ScopePercentage;
        const double progress = double(float(total - double(float(total * double(s.PT_QualityPercentage) / 100.0))));
        const double work = progress * days;
        const double planned = factor * scope;
        // No triangle to hold: a factor of 0 or beyond any number (calibrated
        // at 0 % scope or with no progress part), no resources to split, or a
        // solved duration, scope or quality beyond the 32-bit field that keeps
        // it, which wraps. A solved duration also wraps the 32-bit hour count
        // that places its end date (a negative progress part gives a negative
        // one), and the duration then counts the days to the wrapped date.
        const auto fits = [](double solved) { return std::abs(solved) < 2147483647.0; };
        const auto datable = [](double duration) { return std::abs(duration - 1.0) <= 2147483647.0 / 24.0; };
        const double solvedQuality = (total - scope / days * factor) / total * 100.0;
        if (!std::isfinite(factor) || factor == 0 || !std::isfinite(total) || total == 0 || !std::isfinite(work)
            || !std::isfinite(planned) || !datable(scope * factor / progress) || !fits(progress * days / factor)
            || !fits(solvedQuality))
            return;
        const double slack = 0.5 * (std::abs(progress) + std::abs(factor) + std::abs(total * days / 100.0))
            + 1e-6 * (std::abs(work) + std::abs(planned));
        expect(std::abs(work - planned) <= slack, "triangle",
               QStringLiteral("%1 days × %2 FTE of progress = %3, but the factor %4 × %5 % scope = %6")
                   .arg(days)
                   .arg(progress)
                   .arg(work)
                   .arg(factor)
                   .arg(scope)
                   .arg(planned));
    }

    void checkControls(const TExpect &expect) const
    {
        const auto &s = m_fm.State();
        const auto enabled = [&](const QWidget *w, bool wanted) {
            expect(w->isEnabled() == wanted, "enabled states",
                   QStringLiteral("%1 %2").arg(w->objectName(), wanted ? QStringLiteral("disabled") : QStringLiteral("enabled")));
        };
        const std::array<bool, 4> locked = lockStates();
        const std::array<Quelmar::TTrackBar *, 4> bars{m_fm.TimeTb, m_fm.ScopeTB, m_fm.QualityTB, m_fm.ResourcesTB};
        const bool calibrationHints = s.Calibrating;
        expect(m_fm.TimeTb->toolTip().startsWith(calibrationHints ? QStringLiteral("Move") : QStringLiteral("Simulate")),
               "hints", m_fm.TimeTb->toolTip());
        if (s.Calibrating) {
            for (QWidget *w : std::initializer_list<QWidget *>{m_fm.TimeTb, m_fm.ScopeTB, m_fm.QualityTB, m_fm.ResourcesTB,
                                                               m_fm.ProjectStartDE, m_fm.ProjectEndDE, m_fm.ResourcesLowEd,
                                                               m_fm.ResourcesHighEd})
                enabled(w, true);
            for (int i = 0; i < 4; ++i) {
                enabled(lock(i), false);
                expect(!locked[std::size_t(i)], "locks", QStringLiteral("%1 checked in calibration").arg(lock(i)->objectName()));
            }
            expect(s.NumberOfLocks == 0, "locks", QStringLiteral("NumberOfLocks %1").arg(s.NumberOfLocks));
            expect(m_fm.UserInfoLb->text() == QLatin1String("Calibrate sliders according to estimates and other parameters"),
                   "information line", m_fm.UserInfoLb->text());
            return;
        }
        enabled(m_fm.ProjectStartDE, false);
        enabled(m_fm.ResourcesLowEd, false);
        const int count = int(std::count(locked.begin(), locked.end(), true));
        expect(s.NumberOfLocks == count, "locks", QStringLiteral("NumberOfLocks %1 with %2 checked").arg(s.NumberOfLocks).arg(count));
        for (int i = 0; i < 4; ++i)
            enabled(lock(i), true);
        if (count == 2) {
            for (std::size_t i = 0; i < 4; ++i)
                enabled(bars[i], !locked[i]);
            enabled(m_fm.ProjectEndDE, !locked[0]);
            enabled(m_fm.ResourcesHighEd, !locked[3]);
            expect(m_fm.UserInfoLb->text() == QLatin1String("Simulate by moving sliders up and down"), "information line",
                   m_fm.UserInfoLb->text());
        } else {
            for (Quelmar::TTrackBar *bar : bars)
                enabled(bar, false);
            enabled(m_fm.ProjectEndDE, false);
            if (locked[3])
                enabled(m_fm.ResourcesHighEd, false);
            expect(m_fm.UserInfoLb->text() == QLatin1String("Unlock exactly two sliders to simulate"), "information line",
                   m_fm.UserInfoLb->text());
        }
    }

    // The estimate as saving would write it opens again: no figure of it
    // contradicts another. A range typed and not yet checked is checked by the
    // saving first; such a state is never written as it is. The check reads
    // the values alone, which the file keeps to the bit: every so many states
    // (QUELMAR_REOPEN_EVERY, 50 unless set) the text of the file is written
    // and read back as well, and must give the same estimate.
    void checkReopen(const TExpect &expect)
    {
        if (m_fm.ResourcesLowEd->HasPendingExit() || m_fm.ResourcesHighEd->HasPendingExit())
            return;
        static const int every = qEnvironmentVariableIsSet("QUELMAR_REOPEN_EVERY")
            ? std::max(1, qEnvironmentVariableIntValue("QUELMAR_REOPEN_EVERY"))
            : 50;
        Quelmar::TEstimate opened = m_fm.Capture();
        if (++m_checked % every == 0) {
            const Quelmar::TEstimate saved = opened;
            try {
                opened = Quelmar::EstimateFromJson(Quelmar::EstimateToJson(saved));
                expect(Quelmar::SameEstimate(opened, saved), "reopen", QStringLiteral("not the estimate that was saved"));
            } catch (const Quelmar::EEstimateFileError &error) {
                expect(false, "reopen", error.message());
            }
            ++m_written;
        }
        const QString contradiction = Quelmar::Contradiction(opened);
        expect(contradiction.isEmpty(), "reopen", contradiction);
    }

    // A lock click changes no value; a slider move in calibration mode changes
    // only its own parameter; in simulation mode the locked parameters keep
    // their values.
    void checkScopeOfChange(const TExpect &expect) const
    {
        const auto &s = m_fm.State();
        const auto &b = m_before;
        const bool time = s.PT_ProjectDuration == b.PT_ProjectDuration && SameBits(s.DateSelectedDt, b.DateSelectedDt);
        const bool scope = s.PT_ScopePercentage == b.PT_ScopePercentage;
        const bool quality = s.PT_QualityPercentage == b.PT_QualityPercentage && s.QualityDescription == b.QualityDescription;
        const bool resources = SameBits(s.PT_ResourcesTotalFTE, b.PT_ResourcesTotalFTE) && SameBits(s.ResourcesLowFTE, b.ResourcesLowFTE)
            && SameBits(s.ResourcesHiFTE, b.ResourcesHiFTE) && SameBits(s.ResourcesMiddleFTE, b.ResourcesMiddleFTE);
        const std::array<bool, 4> kept{time, scope, quality, resources};
        const QString what = m_played.describe();
        if (m_played.kind == TKind::ClickLock) {
            expect(time && scope && quality && resources && SameBits(s.EndOfScaleDt, b.EndOfScaleDt), "lock changes no value", what);
            return;
        }
        if (m_played.kind != TKind::SetSlider && m_played.kind != TKind::DragSlider && m_played.kind != TKind::PressTrack)
            return;
        expect(lockStates() == m_locksBefore && s.Simulating == b.Simulating, "slider move changes no lock or mode", what);
        for (std::size_t p = 0; p < 4; ++p) {
            if (int(p) == m_played.target)
                continue;
            if (s.Calibrating)
                expect(kept[p], "calibration move", QStringLiteral("%1 changed parameter %2").arg(what).arg(p));
            else if (lock(int(p))->IsChecked())
                expect(kept[p], "locked parameter", QStringLiteral("%1 changed parameter %2").arg(what).arg(p));
        }
    }

    static bool sameSnapshot(const TQuelmarMainFm::TState &a, const TQuelmarMainFm::TState &b)
    {
        return a.CalibratedProjectDuration == b.CalibratedProjectDuration
            && SameBits(a.CalibratedDateSelectedDt, b.CalibratedDateSelectedDt)
            && SameBits(a.CalibratedFromDateDt, b.CalibratedFromDateDt) && SameBits(a.CalibratedToDateDt, b.CalibratedToDateDt)
            && SameBits(a.CalibratedTimePosition, b.CalibratedTimePosition)
            && a.CalibratedScopePercentage == b.CalibratedScopePercentage
            && SameBits(a.CalibratedScopePosition, b.CalibratedScopePosition)
            && a.CalibratedQualityPercentage == b.CalibratedQualityPercentage
            && a.CalibratedQualityDescription == b.CalibratedQualityDescription
            && SameBits(a.CalibratedQualityPosition, b.CalibratedQualityPosition)
            && SameBits(a.CalibratedResourcesLowFTE, b.CalibratedResourcesLowFTE)
            && SameBits(a.CalibratedResourcesHiFTE, b.CalibratedResourcesHiFTE)
            && SameBits(a.CalibratedResourcesMiddleFTE, b.CalibratedResourcesMiddleFTE)
            && SameBits(a.CalibratedResourcesInFTE, b.CalibratedResourcesInFTE)
            && SameBits(a.CalibratedBudgetPosition, b.CalibratedBudgetPosition);
    }

    // The snapshot holds the live values.
    bool snapshotOfLive(const TQuelmarMainFm::TState &s) const
    {
        const TQuelmarMainFm::TState &live = s;
        return s.CalibratedProjectDuration == live.PT_ProjectDuration && SameBits(s.CalibratedDateSelectedDt, live.DateSelectedDt)
            && Quelmar::DayOf(s.CalibratedFromDateDt) == m_fm.ProjectStartDE->Date()
            && SameBits(s.CalibratedToDateDt, live.EndOfScaleDt) && SameBits(s.CalibratedTimePosition, m_fm.TimeTb->Value())
            && s.CalibratedScopePercentage == live.PT_ScopePercentage && SameBits(s.CalibratedScopePosition, m_fm.ScopeTB->Value())
            && s.CalibratedQualityPercentage == live.PT_QualityPercentage
            && s.CalibratedQualityDescription == live.QualityDescription
            && SameBits(s.CalibratedQualityPosition, m_fm.QualityTB->Value())
            && SameBits(s.CalibratedResourcesLowFTE, live.ResourcesLowFTE) && SameBits(s.CalibratedResourcesHiFTE, live.ResourcesHiFTE)
            && SameBits(s.CalibratedResourcesMiddleFTE, live.ResourcesMiddleFTE)
            && SameBits(s.CalibratedResourcesInFTE, live.PT_ResourcesTotalFTE)
            && SameBits(s.CalibratedBudgetPosition, m_fm.ResourcesTB->Value());
    }

    // The calibration factor from the values at the switch, computed apart.
    static double Factor(const TQuelmarMainFm::TState &live)
    {
        const double total = live.PT_ResourcesTotalFTE;
        const float qualityPart = float(total * double(live.PT_QualityPercentage) / 100.0);
        const float progressPart = float(total - double(qualityPart));
        return double(live.PT_ProjectDuration) * double(progressPart) / double(live.PT_ScopePercentage);
    }

    QString differencesFromSnapshot(const TQuelmarMainFm::TState &s) const
    {
        QStringList diff;
        const auto same = [&](bool holds, const char *what) {
            if (!holds)
                diff << QLatin1String(what);
        };
        same(s.PT_ProjectDuration == s.CalibratedProjectDuration, "duration");
        same(SameBits(s.DateSelectedDt, s.CalibratedDateSelectedDt), "end date");
        same(m_fm.ProjectStartDE->Date() == Quelmar::DayOf(s.CalibratedFromDateDt), "start date");
        same(SameBits(s.EndOfScaleDt, s.CalibratedToDateDt), "end of scale");
        same(SameBits(m_fm.TimeTb->Value(), s.CalibratedTimePosition), "time slider");
        same(s.PT_ScopePercentage == s.CalibratedScopePercentage, "scope");
        same(SameBits(m_fm.ScopeTB->Value(), s.CalibratedScopePosition), "scope slider");
        same(s.PT_QualityPercentage == s.CalibratedQualityPercentage, "quality");
        same(s.QualityDescription == s.CalibratedQualityDescription, "quality description");
        same(SameBits(m_fm.QualityTB->Value(), s.CalibratedQualityPosition), "quality slider");
        same(SameBits(s.ResourcesLowFTE, s.CalibratedResourcesLowFTE), "low end");
        same(SameBits(s.ResourcesHiFTE, s.CalibratedResourcesHiFTE), "high end");
        same(SameBits(s.ResourcesMiddleFTE, s.CalibratedResourcesMiddleFTE), "middle");
        same(SameBits(s.PT_ResourcesTotalFTE, s.CalibratedResourcesInFTE), "total");
        same(SameBits(m_fm.ResourcesTB->Value(), s.CalibratedBudgetPosition), "resources slider");
        same(m_fm.ProjectEndDE->Date() == Quelmar::DayOf(s.CalibratedDateSelectedDt), "end date shown");
        same(m_fm.DurationEd->text() == Quelmar::IntToStr(s.CalibratedProjectDuration), "duration text");
        same(m_fm.ScopePercentageEd->text() == Quelmar::IntToStr(s.CalibratedScopePercentage) + u'%', "scope text");
        same(m_fm.QualityPercentageEd->text() == Quelmar::IntToStr(s.CalibratedQualityPercentage) + u'%', "quality text");
        same(m_fm.ResourcesLowEd->text() == Quelmar::FormatFTE(s.CalibratedResourcesLowFTE), "low text");
        same(m_fm.ResourcesHighEd->text() == Quelmar::FormatFTE(s.CalibratedResourcesHiFTE), "high text");
        same(m_fm.ResourcesMiddleEd->text() == Quelmar::FormatFTE(s.CalibratedResourcesMiddleFTE), "middle text");
        same(m_fm.ResourcesTotalFTEEd->text() == Quelmar::FormatFTE(s.CalibratedResourcesInFTE), "total text");
        return diff.isEmpty() ? QString() : QStringLiteral("not restored: ") + diff.join(QStringLiteral(", "));
    }

    TProgram m_program;
    TQuelmarMainFm &m_fm;
    TBoxCloser m_closer;
    QWidget m_other;                                // another program's window, to take the activation away
    std::array<TTestStepTimer *, 4> m_stepTimers{}; // the sliders', owned by them

    TEvent m_played;
    bool m_playedReachable = false;
    TQuelmarMainFm::TState m_before;
    qsizetype m_boxesBefore = 0;
    bool m_qualityAtBottomBefore = false;
    std::array<bool, 4> m_locksBefore{};
    bool m_focusInRangeEdit = false;
    bool m_qualityPanelHidden = false;
    bool m_endDateIgnored = false;
    std::int32_t m_highestScale = 0;
    std::array<QString, 2> m_typed;
    std::array<QString, 2> m_textBeforeTyping; // of a range typed and not yet checked
    std::array<bool, 2> m_typedPending{};      // whether such a range waits
    std::array<int, 13> m_counts{};
    int m_simulationMoves = 0;
    int m_checked = 0; // states checked as a file opens them
    int m_written = 0; // of them, written as a file and read back
    TRng m_undoRng{0};
    std::optional<Quelmar::TEstimate> m_settled;           // after the last event, as the history holds it
    QList<std::optional<Quelmar::TEstimate>> m_stepBefore; // before each step of the history
    const QUndoCommand *m_top = nullptr;                   // the last step done
    int m_undoChecks = 0;
    int m_undone = 0;
    int m_typedUndoChecks = 0;
    std::uint64_t m_digest = 0xcbf29ce484222325ull;
};

struct TFailure {
    qsizetype index = -1; // of the event after which the invariant broke
    QString message;      // "invariant: detail"
    explicit operator bool() const { return index >= 0; }
    QString invariant() const { return message.section(u':', 0, 0); }
};

// Plays the events in a fresh program, checking after each.
inline TFailure Replay(const TSessionConfig &config, const QList<TEvent> &events)
{
    TSession session(config);
    for (qsizetype i = 0; i < events.size(); ++i) {
        session.play(events[i]);
        if (QString broken = session.check(); !broken.isEmpty())
            return {i, broken};
        if (QString broken = session.checkUndo(); !broken.isEmpty())
            return {i, broken};
    }
    return {};
}

// Generates and plays count events of the seed's session; played receives them.
inline TFailure RunRandom(const TSessionConfig &config, int count, QList<TEvent> &played)
{
    TSession session(config);
    TRng rng(config.seed);
    const bool trace = qEnvironmentVariableIsSet("QUELMAR_TRACE");
    for (int i = 0; i < count; ++i) {
        played << session.generate(rng);
        session.play(played.last());
        if (trace)
            qInfo("%d. %s: %s", i + 1, qPrintable(played.last().describe()), qPrintable(session.brief()));
        if (QString broken = session.check(); !broken.isEmpty())
            return {i, broken};
        if (QString broken = session.checkUndo(); !broken.isEmpty())
            return {i, broken};
    }
    qInfo("%s", qPrintable(session.summary()));
    return {};
}

// Delta debugging: removes ever smaller chunks as long as what is left still
// fails, until no single item can go or the deadline passes.
template <typename T>
QList<T> Shrink(QList<T> items, const std::function<bool(const QList<T> &)> &fails, const QDeadlineTimer &deadline)
{
    qsizetype chunks = 2;
    while (items.size() >= 2 && !deadline.hasExpired()) {
        const qsizetype size = (items.size() + chunks - 1) / chunks;
        bool reduced = false;
        for (qsizetype start = 0; start < items.size() && !deadline.hasExpired(); start += size) {
            const QList<T> rest = items.mid(0, start) + items.mid(start + size);
            if (fails(rest)) {
                items = rest;
                chunks = std::max<qsizetype>(chunks - 1, 2);
                reduced = true;
                break;
            }
        }
        if (!reduced) {
            if (chunks >= items.size())
                break;
            chunks = std::min(items.size(), chunks * 2);
        }
    }
    return items;
}

// The shortest list found that breaks the same invariant as the failure.
inline QList<TEvent> ShortestFailing(const TSessionConfig &config, const QList<TEvent> &played, const TFailure &failure,
                                     const QDeadlineTimer &deadline)
{
    const std::function<bool(const QList<TEvent> &)> fails = [&](const QList<TEvent> &events) {
        const TFailure again = Replay(config, events);
        return again && again.invariant() == failure.invariant();
    };
    // Many failures need only the last few events: short tails first, cheaply.
    QList<TEvent> failing = played.mid(0, failure.index + 1);
    for (qsizetype k = 1; k < failing.size() && !deadline.hasExpired(); k *= 2) {
        if (const QList<TEvent> tail = failing.mid(failing.size() - k); fails(tail)) {
            failing = tail;
            break;
        }
    }
    return Shrink(failing, fails, deadline);
}

} // namespace QuelmarTest::Random
