#include "QuelmarEdit.h"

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
    focusLeft(this, event->reason());
}

bool TEdit::focusNextPrevChild(bool next)
{
    return isEnabled() && QLineEdit::focusNextPrevChild(next);
}

} // namespace Quelmar
