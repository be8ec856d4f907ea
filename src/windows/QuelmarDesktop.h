#pragma once

class QImage;
class QSize;
class QWidget;
class TQuelmarMainFm;
class TQuelmarHelpFm;
class TQuelmarScenariosFm;

namespace Quelmar {

// What makes a window fit for any desktop, without changing what it does:
// every control named and described for assistive technologies from its label
// and hint, and the pictures sharp at any scale and readable in a dark palette.
// Called once from the window's constructor, after its controls are built.
void FitForDesktop(TQuelmarMainFm &window);
void FitForDesktop(TQuelmarHelpFm &window);
void FitForDesktop(TQuelmarScenariosFm &window);

// Places a window as it is first shown: centred in its screen's work area, at
// its designed size where that fits with the frame; where it does not, as
// large as the area allows, the designed client area scrolling inside it.
// Until the window manager has framed the window, the frame of another window
// of the program stands in for its own, or one guessed from the style; once
// framed and active, a window that reaches beyond the area or was made
// smaller is placed again with its own.
void PlaceOnScreen(QWidget &window);

// What holds the window's controls at their designed places: the window
// itself, or the page that scrolls in it.
QWidget &ClientArea(QWidget &window);

// The main window drawn into an image of that many pixels, for a page or a
// file: as a window just opened on the same estimate shows it, so without the
// focus, a selection, a text cursor or the pointer's hover. Text and lines at
// the image's resolution, the pictures from the render made for it rather
// than enlarged. The window need not be shown, and is left as it is.
QImage RenderWindow(const TQuelmarMainFm &window, const QSize &pixels);

} // namespace Quelmar
