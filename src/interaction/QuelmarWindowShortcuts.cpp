#include "QuelmarWindowShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace Quelmar {

namespace {

// Qt first offers a key to the focused control, which takes it from the
// shortcuts by accepting the ShortcutOverride event. For the window's own
// shortcuts the offer is declined before the control sees it.
class TShortcutKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!IsWindowShortcut(*static_cast<const QWidget *>(watched)->window(), *key))
            return false;
        key->ignore();
        return true;
    }
};

} // namespace

bool IsWindowShortcut(const QWidget &window, const QKeyEvent &key)
{
    const QKeySequence pressed(key.keyCombination());
    for (const QAction *action : window.actions()) {
        // A hidden or disabled action's shortcut is off.
        if (action->isEnabled() && action->isVisible() && action->shortcuts().contains(pressed))
            return true;
    }
    return false;
}

void InstallWindowShortcuts()
{
    qApp->installEventFilter(new TShortcutKeeper(qApp));
}

} // namespace Quelmar
