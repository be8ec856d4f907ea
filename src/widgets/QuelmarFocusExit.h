#pragma once

#include "QuelmarUserAction.h"

#include <QFocusEvent>

namespace Quelmar {

// The exit event of the edits: it runs when the focus moves to another control
// of the same window, not when the window merely becomes inactive, and not
// when the control loses the focus because it was disabled.
class TFocusExit {
public:
    virtual ~TFocusExit() = default;

    TNotifyEvent OnExit;

    // Runs the exit event for a focus that the edit still held when its window
    // went inactive and that a focus request now moves elsewhere.
    void RaisePendingExit();

    // Runs the exit event now, the focus staying where it is, unless it ran
    // since the edit was entered or last edited; what the user typed and the
    // control has not taken yet is taken first. An error of the handler
    // passes through to the caller's user action and leaves the check pending.
    void CommitPendingExit();

    // Whether leaving would run the exit: the user entered the control (and
    // typed, it may be) and its exit has not run on what it holds.
    bool HasPendingExit() const { return m_entered && m_pending; }

    // The program replaced what the user typed: leaving checks nothing until
    // the user edits again.
    void DropPendingExit() { m_pending = false; }

    // The control holds the focus when a box hands its window back: a move of
    // the focus to it that the box interrupted ends here, whatever reason Qt
    // gives for the focus, and it counts as entered. One that was entered
    // before keeps what its exit has checked.
    void EnterAfterBox();

protected:
    TFocusExit() = default;
    // Takes what the user typed and the control shows but has not taken yet,
    // as leaving the control would take it.
    virtual void takeTyped() {}
    // Call from focusInEvent.
    void focusEntered(Qt::FocusReason reason);
    // Call from focusOutEvent.
    void focusLeft(QWidget *self, Qt::FocusReason reason);
    // Call when the user changes the content: that enters the control, also
    // where the focus only came back with the window.
    void edited();

private:
    void raiseExit(QWidget *self);
    QWidget *self();

    bool m_entered = false;
    bool m_pending = false; // the exit has not run on what the control holds
};

// A move of a slider by the user first commits the edit that holds the focus
// in the slider's window, as part of the same action.
void CommitFocusedEdit(QWidget *control);

} // namespace Quelmar
