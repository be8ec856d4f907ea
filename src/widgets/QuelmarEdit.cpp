#include "QuelmarEdit.h"

#include "QuelmarAccessible.h"

#include <QAccessible>

namespace Quelmar {

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] { edited(); });
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    focusEntered(event->reason());
    // Qt tells of the focus after the edit selected its text on a Tab: a
    // screen reader then takes the selection for the focus's arrival and
    // never reads the edit's name. Told first, the name comes first.
    if (QAccessible::isActive()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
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
