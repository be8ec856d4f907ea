#pragma once

namespace Quelmar {

// What the program sets up once before it builds its windows: the application
// name (the message boxes' title), the icon, the style and the locale settings.
void InitApplication();

} // namespace Quelmar
