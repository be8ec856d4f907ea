#pragma once

#include "QuelmarUserAction.h"

#include <QPushButton>

namespace Quelmar {

// A push button whose click event runs the bound handler.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget *parent = nullptr);

    TNotifyEvent OnClick;
};

} // namespace Quelmar
