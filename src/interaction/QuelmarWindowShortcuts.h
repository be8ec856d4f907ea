#pragma once

class QKeyEvent;
class QWidget;

namespace Quelmar {

// The shortcuts of a window's actions work whichever control holds the focus:
// an edit that would take such a key for itself (Ctrl+E moves to the end of
// the line where the desktop's keys are those of Emacs) leaves it to the
// window. Every other key stays the control's. Call once, after the
// application object exists.
void InstallWindowShortcuts();

// Whether the key is the shortcut of an enabled action of the window.
bool IsWindowShortcut(const QWidget &window, const QKeyEvent &key);

} // namespace Quelmar
