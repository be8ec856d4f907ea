/*
 * Sends every state change to OnChange. User toggles go through RunUserAction; changes made by
 * SetIsChecked call the handler directly.
 */
#include "QuelmarCheckBox.h"

namespace Quelmar {

TCheckBox::TCheckBox(QWidget *parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, &TCheckBox::userToggled);
}

void TCheckBox::SetIsChecked(bool checked)
{
    if (checked == isChecked())
        return;
    // Makes userToggled ignore the toggled signal that setChecked emits, so the handler runs only
    // once.
    m_settingFromCode = true;
    setChecked(checked);
    m_settingFromCode = false;
    if (OnChange)
        OnChange(this);
}

void TCheckBox::userToggled()
{
    if (m_settingFromCode || !OnChange)
        return;
    RunUserAction([&] { OnChange(this); }, this);
}

} // namespace Quelmar
