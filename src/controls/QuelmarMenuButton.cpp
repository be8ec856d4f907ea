/*
 * A push button whose drop-down menu is built by the given function only when first needed:
 * hovering, focusing, pressing, a key or a shortcut builds it and attaches it to the button. Every
 * style option is marked as having a menu, so the arrow is drawn before the menu exists.
 */
#include "QuelmarMenuButton.h"

#include "QuelmarAccessible.h"

#include <QEvent>
#include <QMenu>
#include <QStyleOptionButton>

namespace Quelmar {

TMenuButton::TMenuButton(QWidget *parent, std::function<QMenu *()> buildMenu)
    : QPushButton(parent), m_buildMenu(std::move(buildMenu))
{
    setAutoDefault(false);
}

bool TMenuButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Shortcut:
        // Built once: after setMenu, menu() is no longer null, so later events skip this; without
        // a build function the button keeps no menu.
        if (!menu() && m_buildMenu) {
            setMenu(m_buildMenu());
            // A screen reader hears the first item of a menu that opens, not
            // which menu it is.
            connect(menu(), &QMenu::aboutToShow, this,
                    [this] { Announce(this, text().remove(QLatin1Char('&')) + QStringLiteral(" menu")); });
        }
        break;
    default:
        break;
    }
    return QPushButton::event(event);
}

void TMenuButton::initStyleOption(QStyleOptionButton *option) const
{
    QPushButton::initStyleOption(option);
    option->features |= QStyleOptionButton::HasMenu;
}

} // namespace Quelmar
