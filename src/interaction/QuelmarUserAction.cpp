#include "QuelmarUserAction.h"

#include "QuelmarErrors.h"
#include "QuelmarFocusExit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace Quelmar {

namespace {

int g_actionDepth = 0;
std::vector<TUserActionObserver *> g_observers;

bool RunCatching(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const EQuelmarError &error) {
        ShowErrorDialog(error.message());
    } catch (const std::exception &error) {
        ShowErrorDialog(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

} // namespace

bool RunUserAction(const std::function<void()> &action, QObject *origin)
{
    ++g_actionDepth;
    const bool done = RunCatching(action);
    if (--g_actionDepth > 0 || g_observers.empty())
        return done;
    // A copy: an observer may go while another is told.
    const std::vector<TUserActionObserver *> observers = g_observers;
    for (TUserActionObserver *observer : observers) {
        if (std::find(g_observers.begin(), g_observers.end(), observer) != g_observers.end())
            RunCatching([&] { observer->UserActionEnded(origin); });
    }
    return done;
}

void AddUserActionObserver(TUserActionObserver *observer)
{
    g_observers.push_back(observer);
}

void RemoveUserActionObserver(TUserActionObserver *observer)
{
    g_observers.erase(std::remove(g_observers.begin(), g_observers.end(), observer), g_observers.end());
}

QString ErrorDialogText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

namespace {

// On the window a box covers: its activation is owed back by a box, and how
// many of its boxes are up.
constexpr char kBoxReturn[] = "quelmarBoxReturn";
constexpr char kBoxesUp[] = "quelmarBoxesUp";

void CountBoxesUp(QWidget *window, int change)
{
    const int up = window->property(kBoxesUp).toInt() + change;
    window->setProperty(kBoxesUp, up > 0 ? QVariant(up) : QVariant());
}

// On X11 the window manager gives the activation back to the window that a
// box belonged to. Asking for it as well would not help: Qt reports the
// program's own request as an activation at once, and a window manager that
// takes longer than Qt waits for it then shows up as a deactivation and a
// second activation.
void ActivateAfterBox(QWidget *owner)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        owner->activateWindow();
}

void ShowModalBox(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    RunModal(box);
}

} // namespace

int RunModal(QDialog &box)
{
    const QPointer<QWidget> owner = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    // Owed from the moment the window gives the activation to its box, so that
    // the window manager may hand it back as late as it does; a box that comes
    // up before an earlier one has handed it back takes over the debt.
    const bool owed = owner && (owner->isActiveWindow() || owner->property(kBoxReturn).toBool());
    if (owed) {
        owner->setProperty(kBoxReturn, true);
        CountBoxesUp(owner, 1);
    }
    const int result = box.exec();
    if (!owner)
        return result;
    if (owed)
        CountBoxesUp(owner, -1);
    if (!owner->isVisible() || (owed && QGuiApplication::applicationState() != Qt::ApplicationActive)) {
        // Gone, or the user is in another program: nothing is owed any more.
        owner->setProperty(kBoxReturn, QVariant());
        return result;
    }
    ActivateAfterBox(owner);
    return result;
}

void HandActivationBack(QWidget *owner)
{
    owner->setProperty(kBoxReturn, true);
    ActivateAfterBox(owner);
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
    if (!window->property(kBoxReturn).toBool())
        return false;
    // Handed back early, while another box of the window is up: that one owes
    // the activation again when it closes.
    if (window->property(kBoxesUp).toInt() == 0)
        window->setProperty(kBoxReturn, QVariant());
    if (auto *edit = dynamic_cast<TFocusExit *>(window->focusWidget()))
        edit->EnterAfterBox();
    return true;
}

void DropBoxReturn(QWidget *window)
{
    // A box may take the activation only after it closed, when the platform
    // reports its activation late.
    if (window->property(kBoxesUp).toInt() == 0 && !qobject_cast<QDialog *>(QApplication::activeWindow()))
        window->setProperty(kBoxReturn, QVariant());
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
