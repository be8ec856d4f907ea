#include "QuelmarMenuButton.h"

#include <QEvent>
#include <QMenu>
#include <QStyleOptionToolButton>

namespace Quelmar {

TMenuButton::TMenuButton(QWidget *parent, std::function<QMenu *()> buildMenu)
    : QToolButton(parent), m_buildMenu(std::move(buildMenu))
{
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

bool TMenuButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Shortcut:
        if (!menu() && m_buildMenu)
            setMenu(m_buildMenu());
        break;
    default:
        break;
    }
    return QToolButton::event(event);
}

void TMenuButton::initStyleOption(QStyleOptionToolButton *option) const
{
    QToolButton::initStyleOption(option);
    option->features |= QStyleOptionToolButton::HasMenu;
}

} // namespace Quelmar
