#pragma once

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QString;
class QWidget;

namespace Quelmar {

// Makes the project's own controls known to assistive technologies: a track
// bar is a slider (or, display only, a progress bar) read in the user's units,
// the switch a check box that toggles. A value, a toggle or a focus move asked
// for through these interfaces is taken as the user's own move, queued: the
// call returns at once, and a box that the move raises opens after it.
// Call once, before the windows are built.
void InstallAccessibleInterfaces();

// Exposes the label as a status line, so that assistive technologies present
// each new text (Qt reports every change of a label's text as a change of
// its accessible name, as long as no fixed accessible name is set).
void ExposeAsStatusLine(QLabel *label);

// Has assistive technologies present the text at once, as a notification of
// the control's window: what a move or a command changed besides the control
// that has the focus. Nothing while no assistive technology listens.
void Announce(QWidget *control, const QString &text);

// Exposes a top-level widget as a window.
void ExposeAsWindow(QWidget *window);

// Exposes a panel as a group, named by its title label when it has one.
void ExposeAsGroup(QWidget *panel, QLabel *title);

// Exposes an edit that only shows a result as read-only text: readable and
// not reported as disabled, whatever its enabled state draws.
void ExposeAsResult(QLineEdit *edit);

// Lets the arrow keys stop on the menu's disabled items, as the pointer does,
// so that a screen reader's user hears them too ("Open Recent", grayed)
// instead of passing them unheard; the one they stop on is shown framed. Alt leaves the menu open: it closes a menu
// bar's menus, and while a screen reader listens, Qt hands the Alt of the
// Alt+F that opened the menu to the menu only after the screen reader's
// answer, when the menu is already open.
void FitMenuForKeys(QMenu *menu);

// A menu item's key binding in the form of the accessibility bus,
// "<mnemonic>;<path>;<accelerator>" in the desktop's key names: "o;;<Control>o"
// for "&Open…" with Ctrl+O. A key without such a name is left out.
QString AssistiveKeyBinding(const QAction &action);

// While an assistive technology's call is being answered. The focus moves that
// such a call asks for run their exit events after the call has returned. The
// program marks the calls that reach it through the desktop's accessibility
// bus; tests mark their own.
class TAssistiveCall {
public:
    TAssistiveCall();
    ~TAssistiveCall();
    TAssistiveCall(const TAssistiveCall &) = delete;
    TAssistiveCall &operator=(const TAssistiveCall &) = delete;

    static bool Running();
};

} // namespace Quelmar
