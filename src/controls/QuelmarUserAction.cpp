/*
 * Runs work set off by the user so that an error ends it in a modal error box, and shows message
 * boxes that give the activation back to the window they covered. A window property marks that
 * returned activation; TakeBoxReturn reads and clears it, DropBoxReturn clears it,
 * BoxReturnPending only reads it. A filter on the whole application drops hints of disabled
 * widgets. RequestFocus moves the focus after first running the pending exit of the edit that last
 * held it.
 */
#include "QuelmarUserAction.h"

#include "QuelmarErrors.h"
#include "QuelmarFocusExit.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace Quelmar {

bool RunUserAction(const std::function<void()> &action)
{
    try {
        // Only these two exception types end here; any other leaves this function.
        action();
        return true;
    } catch (const EQuelmarError &error) {
        ShowErrorDialog(error.message());
    } catch (const std::exception &error) {
        ShowErrorDialog(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

QString ErrorDialogText(const QString &message)
{
    // The test compares character codes: "Saved" becomes "Saved.", "Done!" and "Done." stay as
    // they are (their last codes are not above '.'), but "Why?" becomes "Why?." because '?' has a
    // higher code.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

namespace {

constexpr char kBoxReturn[] = "quelmarBoxReturn";

// A modal box over the active window, which gets the activation back when the
// box closes, also where no window manager hands it back.
void ShowModalBox(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    // Held as a QPointer: if the window is destroyed while the box runs, the hand-back below gets
    // null and does nothing.
    const QPointer<QWidget> owner = QApplication::activeWindow();
    QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
    box.exec();
    HandBackAfterBox(owner);
}

} // namespace

void HandBackAfterBox(QWidget *owner)
{
    if (owner && owner->isVisible()) {
        // Set before activating, so that the activation this causes can be recognised as the box's
        // return.
        owner->setProperty(kBoxReturn, true);
        owner->activateWindow();
    }
}

void ShowMessage(const QString &text)
{
    ShowModalBox(QMessageBox::NoIcon, QApplication::applicationName(), text);
}

void ShowErrorDialog(const QString &message)
{
    ShowModalBox(QMessageBox::Critical, QStringLiteral("Error"), ErrorDialogText(message));
}

namespace {

class THintFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        // Returning true swallows the tooltip event, so a disabled widget shows no hint; enabled
        // widgets and other events pass on.
        return !static_cast<const QWidget *>(watched)->isEnabled();
    }
};

} // namespace

void InstallHintFilter()
{
    qApp->installEventFilter(new THintFilter(qApp));
}

bool TakeBoxReturn(QWidget *window)
{
    const bool fromBox = window->property(kBoxReturn).toBool();
    // Reading takes the mark, so a second call for the same box answers false.
    DropBoxReturn(window);
    return fromBox;
}

void DropBoxReturn(QWidget *window)
{
    window->setProperty(kBoxReturn, QVariant());
}

bool BoxReturnPending(const QWidget *window)
{
    return window->property(kBoxReturn).toBool();
}

void RequestFocus(QWidget *target)
{
    if (!target || !target->isEnabled() || !target->isVisible() || target->focusPolicy() == Qt::NoFocus)
        return;
    // Qt clears the focus widget when the window goes inactive, so the edit
    // that held it would never hear that the focus moved on.
    if (QWidget *previous = target->window()->focusWidget(); previous && previous != target) {
        if (auto *exit = dynamic_cast<TFocusExit *>(previous))
            exit->RaisePendingExit();
    }
    target->setFocus(Qt::OtherFocusReason);
}

} // namespace Quelmar
