#pragma once

class TQuelmarMainFm;
class TQuelmarHelpFm;

namespace Quelmar {

// What makes a window fit for any desktop, without changing what it does:
// every control named and described for assistive technologies from its label
// and hint, and the pictures sharp at any scale and readable in a dark palette.
// Called once from the window's constructor, after its controls are built.
void FitForDesktop(TQuelmarMainFm &window);
void FitForDesktop(TQuelmarHelpFm &window);

} // namespace Quelmar
