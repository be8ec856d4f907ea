#include "QuelmarFocusExit.h"

#include <QWidget>

namespace Quelmar {

void TFocusExit::focusEntered(Qt::FocusReason reason)
{
    // Getting the focus back with the window is no entry of the user's: after
    // an error dialog that interrupted a move of the focus, the control that
    // was about to receive it has not been entered.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        m_holdsFocus = true;
    m_enterOnEdit = false;
}

void TFocusExit::focusLeft(QWidget *self, Qt::FocusReason reason)
{
    // Another window or a popup took the focus: this window's focus stays.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    m_enterOnEdit = false;
    if (m_holdsFocus)
        raiseExit(self);
}

void TFocusExit::RaisePendingExit()
{
    if (m_holdsFocus)
        raiseExit(dynamic_cast<QWidget *>(this));
}

bool TFocusExit::TakePendingExit()
{
    if (!m_holdsFocus)
        return false;
    m_holdsFocus = false;
    m_enterOnEdit = true;
    return true;
}

void TFocusExit::userEdited()
{
    if (m_enterOnEdit) {
        m_enterOnEdit = false;
        m_holdsFocus = true;
    }
}

void TFocusExit::raiseExit(QWidget *self)
{
    m_holdsFocus = false;
    if (OnExit)
        RunUserAction([&] { OnExit(self); });
}

} // namespace Quelmar
