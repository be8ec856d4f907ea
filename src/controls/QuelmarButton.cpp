/*
 * A push button that never becomes a dialog's default, runs its click handler through
 * RunUserAction, and swallows events for which IsHintSuppressed holds.
 */
#include "QuelmarButton.h"

namespace Quelmar {

TButton::TButton(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            RunUserAction(this, [&] { OnClick(this); });
    });
}

bool TButton::event(QEvent *event)
{
    if (IsHintSuppressed(this, event))
        return true;
    return QPushButton::event(event);
}

} // namespace Quelmar
