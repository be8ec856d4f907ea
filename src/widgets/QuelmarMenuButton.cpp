#include "QuelmarMenuButton.h"

#include "QuelmarAccessible.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QStyleOptionButton>
#include <QTimer>

namespace Quelmar {

namespace {

void SelectFirstItem(QMenu *menu)
{
    if (!menu->isVisible() || menu->activeAction())
        return;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->isVisible()) {
            menu->setActiveAction(action);
            return;
        }
    }
}

} // namespace

TMenuButton::TMenuButton(QWidget *parent, std::function<QMenu *()> buildMenu)
    : QPushButton(parent), m_buildMenu(std::move(buildMenu))
{
    setAutoDefault(false);
}

bool TMenuButton::event(QEvent *event)
{
    // A menu opened from the keyboard starts on its first item, as a menu
    // bar's does, so that its keys and a screen reader start there too.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::Shortcut)
        m_byKey = true;
    else if (event->type() == QEvent::MouseButtonPress)
        m_byKey = false;
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Shortcut:
        if (!menu() && m_buildMenu) {
            setMenu(m_buildMenu());
            // A screen reader hears the first item of a menu that opens, not
            // which menu it is.
            connect(menu(), &QMenu::aboutToShow, this, [this] {
                Announce(this, text().remove(QLatin1Char('&')) + QStringLiteral(" menu"));
                if (m_byKey)
                    QTimer::singleShot(0, menu(), [shown = menu()] { SelectFirstItem(shown); });
            });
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
