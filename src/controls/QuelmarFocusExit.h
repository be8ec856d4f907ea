#pragma once

#include "QuelmarUserAction.h"

#include <QFocusEvent>

namespace Quelmar {

// The exit event of the edits: it runs when the focus moves to another control
// of the same window, not when the window merely becomes inactive.
class TFocusExit {
public:
    virtual ~TFocusExit() = default;

    TNotifyEvent OnExit;

    // Runs the exit event for a focus that the edit still held when its window
    // went inactive and that a focus request now moves elsewhere.
    void RaisePendingExit();

    // Whether leaving would run the exit: the user entered the control (and
    // typed, it may be) and has not left it yet.
    bool HasPendingExit() const { return m_holdsFocus; }

    // Takes the exit that leaving would run, for the caller to run in its
    // place while the focus stays: true if there was one. What the user types
    // next counts as entering again.
    bool TakePendingExit();

protected:
    TFocusExit() = default;
    // Call from focusInEvent.
    void focusEntered(Qt::FocusReason reason);
    // Call from focusOutEvent.
    void focusLeft(QWidget *self, Qt::FocusReason reason);
    // Call when the user edits the text.
    void userEdited();

private:
    void raiseExit(QWidget *self);
    bool m_holdsFocus = false;
    bool m_enterOnEdit = false;
};

} // namespace Quelmar
