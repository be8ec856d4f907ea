#pragma once

class QLabel;

namespace Quelmar {

// Makes the project's own controls known to assistive technologies: a track
// bar is a slider with a value, the switch a check box that toggles. A value
// or toggle set through these interfaces is taken as the user's own move.
// Call once, before the windows are built.
void InstallAccessibleInterfaces();

// Exposes the label as a status line, so that assistive technologies present
// each new text (Qt reports every change of a label's text as a change of
// its accessible name, as long as no fixed accessible name is set).
void ExposeAsStatusLine(QLabel *label);

} // namespace Quelmar
