#pragma once

#include "QuelmarUserAction.h"

#include <QCheckBox>

namespace Quelmar {

// A check box whose change event runs on every real change of its state, from
// a click or from the program, also while it is disabled.
class TCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit TCheckBox(QWidget *parent = nullptr);

    TNotifyEvent OnChange;

    bool IsChecked() const { return isChecked(); }
    // The program's setter: nothing when unchanged, else the change event, nested.
    void SetIsChecked(bool checked);

private:
    void userToggled();
    bool m_settingFromCode = false;
};

} // namespace Quelmar
