#pragma once

class QImage;
class QSize;
class QWidget;
class TQuelmarMainFm;
class TQuelmarHelpFm;

namespace Quelmar {

// What makes a window fit for any desktop, without changing what it does:
// every control named and described for assistive technologies from its label
// and hint, and the pictures sharp at any scale and readable in a dark palette.
// Called once from the window's constructor, after its controls are built.
void FitForDesktop(TQuelmarMainFm &window);
void FitForDesktop(TQuelmarHelpFm &window);

// The window drawn into an image of that many pixels, for a page or a file:
// text and lines at the image's resolution, the pictures from the render made
// for it rather than enlarged. The window need not be shown.
QImage RenderWindow(QWidget &window, const QSize &pixels);

} // namespace Quelmar
