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
    // Disabled while it holds the focus, the edit hands the focus to no other
    // control, so that no other exit runs on the way.
    bool focusNextPrevChild(bool next) override;
};

} // namespace Quelmar
