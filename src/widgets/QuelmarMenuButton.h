#pragma once

#include <QPushButton>

#include <functional>

class QMenu;

namespace Quelmar {

// A button that drops down a menu. The menu is built when the user first
// reaches for it (pointer, focus, a key or its shortcut), not with the window.
class TMenuButton : public QPushButton {
    Q_OBJECT

public:
    TMenuButton(QWidget *parent, std::function<QMenu *()> buildMenu);

protected:
    bool event(QEvent *event) override;
    // Drawn as a menu button also before its menu exists.
    void initStyleOption(QStyleOptionButton *option) const override;

private:
    std::function<QMenu *()> m_buildMenu;
    bool m_byKey = false; // the menu opens from a key
};

} // namespace Quelmar
