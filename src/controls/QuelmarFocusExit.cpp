#include "QuelmarFocusExit.h"

#include <QWidget>

namespace Quelmar {

void TFocusExit::focusLeft(QWidget *self, Qt::FocusReason reason)
{
    // Another window or a popup took the focus: this window's focus stays.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (m_holdsFocus)
        raiseExit(self);
}

void TFocusExit::RaisePendingExit()
{
    if (m_holdsFocus)
        raiseExit(dynamic_cast<QWidget *>(this));
}

void TFocusExit::raiseExit(QWidget *self)
{
    m_holdsFocus = false;
    if (OnExit)
        RunUserAction(self, [&] { OnExit(self); });
}

} // namespace Quelmar
