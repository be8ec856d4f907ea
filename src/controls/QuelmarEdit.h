#pragma once

#include "QuelmarFocusExit.h"

#include <QLineEdit>

namespace Quelmar {

// A single-line edit. Writing its text raises nothing; its exit event runs when
// the focus moves to another control of the same window.
class TEdit : public QLineEdit, public TFocusExit {
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace Quelmar
