#include "QuelmarFocusExit.h"

#include <QWidget>

namespace Quelmar {

void TFocusExit::focusEntered(Qt::FocusReason reason)
{
    // Getting the focus back with the window is no entry of the user's; a box
    // that interrupted a move of the focus hands it over with EnterAfterBox.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        m_entered = m_pending = true;
}

void TFocusExit::EnterAfterBox()
{
    if (!m_entered)
        m_entered = m_pending = true;
}

void TFocusExit::focusLeft(QWidget *self, Qt::FocusReason reason)
{
    // Another window or a popup took the focus: this window's focus stays.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    // A control that the program disabled lets the focus go without its exit.
    if (!self->isEnabled()) {
        m_entered = m_pending = false;
        return;
    }
    if (m_entered)
        raiseExit(self);
}

void TFocusExit::edited()
{
    m_entered = m_pending = true;
}

void TFocusExit::RaisePendingExit()
{
    if (m_entered)
        raiseExit(self());
}

void TFocusExit::CommitPendingExit()
{
    takeTyped();
    if (!m_entered || !m_pending || !OnExit)
        return;
    OnExit(self());
    m_pending = false;
}

void TFocusExit::raiseExit(QWidget *self)
{
    const bool pending = m_pending;
    m_entered = m_pending = false;
    if (pending && OnExit)
        RunUserAction([&] { OnExit(self); }, self);
}

QWidget *TFocusExit::self()
{
    return dynamic_cast<QWidget *>(this);
}

void CommitFocusedEdit(QWidget *control)
{
    if (auto *edit = dynamic_cast<TFocusExit *>(control->window()->focusWidget()))
        edit->CommitPendingExit();
}

} // namespace Quelmar
