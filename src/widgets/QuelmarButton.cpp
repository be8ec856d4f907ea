/*
 * Forwards each click to OnClick through RunUserAction; a click with no handler bound does
 * nothing.
 */
#include "QuelmarButton.h"

namespace Quelmar {

TButton::TButton(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            RunUserAction([&] { OnClick(this); }, this);
    });
}

} // namespace Quelmar
