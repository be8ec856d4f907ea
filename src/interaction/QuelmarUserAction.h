#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace Quelmar {

// The handler bound to a control's event; it receives the control as sender.
using TNotifyEvent = std::function<void(QObject *sender)>;

// Runs what a user's action set off. Errors end every handler inside it and
// stop here, where Qt delivered the action: the error dialog shows the message
// and the program goes on with the next event. Returns false after an error.
// The origin is the control or command the user acted on, where known.
bool RunUserAction(const std::function<void()> &action, QObject *origin = nullptr);

// Told when an outermost user action has ended, its boxes closed, also after
// an error; actions nested in it (a commit of a typed range) are part of it.
class TUserActionObserver {
public:
    virtual void UserActionEnded(QObject *origin) = 0;

protected:
    ~TUserActionObserver() = default;
};
void AddUserActionObserver(TUserActionObserver *observer);
void RemoveUserActionObserver(TUserActionObserver *observer);

// The error dialog's text: the message with a full stop appended when its last
// character has a higher code than ".".
QString ErrorDialogText(const QString &message);

// Shows a modal box or dialog over its parent's window and returns what
// QDialog::exec returns. Every modal window of the program goes through here.
// A box is part of the action that raised it: when it closes, the window it
// covered gets the activation back (from the window manager on X11, from the
// program elsewhere), and that activation is the box's return (TakeBoxReturn),
// not the user coming back, however late it arrives. A box over a window that
// is not active yet (a file named on the command line) leaves the window's
// first activation to the start-up; a box closed while the user is in another
// program (by a screen reader) leaves the activation alone.
int RunModal(QDialog &box);

// A modal box with the text, an OK button and no icon, titled with the
// application's title, over the active window.
void ShowMessage(const QString &text);

// The default error dialog: caption "Error", the error icon, one OK button.
void ShowErrorDialog(const QString &message);

// A disabled control shows no hint, in every window of the application. Call
// once, after the application object exists.
void InstallHintFilter();

// A tool window of the program that the user closes while working in it
// hands the activation back to the window it belongs to as a box does: its
// return is taken as the box's (TakeBoxReturn), and the focus stays where it
// was there.
void HandActivationBack(QWidget *owner);

// Whether the window's activation is the one that its closed box hands back;
// answers true once per box. The focus move that the box interrupted ends
// there: an edit that holds the window's focus now counts as entered.
bool TakeBoxReturn(QWidget *window);
// The window went inactive. Unless a box of the program took the activation,
// or one of the window's own boxes is up, nothing is owed to it any more.
void DropBoxReturn(QWidget *window);

// Moves the keyboard focus to target as a program's focus request does: a
// control that cannot take the focus ignores it; an edit that still held the
// focus when its window went inactive runs its exit event first.
void RequestFocus(QWidget *target);

} // namespace Quelmar
