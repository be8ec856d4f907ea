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

protected:
    TFocusExit() = default;
    // Call from focusInEvent.
    void focusEntered(Qt::FocusReason reason);
    // Call from focusOutEvent.
    void focusLeft(QWidget *self, Qt::FocusReason reason);

private:
    void raiseExit(QWidget *self);
    bool m_holdsFocus = false;
};

} // namespace Quelmar
