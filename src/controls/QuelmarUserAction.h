#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace Quelmar {

// The handler bound to a control's event; it receives the control as sender.
using TNotifyEvent = std::function<void(QObject *sender)>;

// Runs what a user's action set off. Errors end every handler inside it and
// stop here, where Qt delivered the action: the error dialog shows the message
// and the program goes on with the next event. Returns false after an error.
bool RunUserAction(const std::function<void()> &action);

// The error dialog's text: the message with a full stop appended when its last
// character has a higher code than ".".
QString ErrorDialogText(const QString &message);

// A modal box with the text, an OK button and no icon, titled with the
// application's title. A box is part of the action that raised it: when it
// closes, the window it covered is active again, and that activation is the
// box handing it back (TakeBoxReturn), not the user coming back.
void ShowMessage(const QString &text);

// The default error dialog: caption "Error", the error icon, one OK button.
void ShowErrorDialog(const QString &message);

// A disabled control shows no hint, in every window of the application. Call
// once, after the application object exists.
void InstallHintFilter();

// After a modal box or dialog over the window closed: the window is active
// again, also where no window manager hands it back, and knows that this
// activation is the box handing it back.
void HandBackAfterBox(QWidget *owner);

// Whether the window's activation is the one that a closed box hands back;
// answers true once per box. The window's next deactivation drops what was
// not taken.
bool TakeBoxReturn(QWidget *window);
void DropBoxReturn(QWidget *window);
// Whether a closed box's activation is on its way to the window, not yet taken.
bool BoxReturnPending(const QWidget *window);

// Moves the keyboard focus to target as a program's focus request does: a
// control that cannot take the focus ignores it; an edit that still held the
// focus when its window went inactive runs its exit event first.
void RequestFocus(QWidget *target);

} // namespace Quelmar
