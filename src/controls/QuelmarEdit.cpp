#include "QuelmarEdit.h"

#include "QuelmarAccessible.h"

namespace Quelmar {

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] { edited(); });
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    focusEntered(event->reason());
    QLineEdit::focusInEvent(event);
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    // An assistive technology that moved the focus waits for its call to
    // return: the exit, and a box that it raises, come after.
    if (TAssistiveCall::Running()) {
        QMetaObject::invokeMethod(
            this, [this, reason] { focusLeft(this, reason); }, Qt::QueuedConnection);
        return;
    }
    focusLeft(this, reason);
}

bool TEdit::focusNextPrevChild(bool next)
{
    return isEnabled() && QLineEdit::focusNextPrevChild(next);
}

} // namespace Quelmar
