#pragma once

namespace Quelmar {

// What the program sets up once before it builds its windows: the application
// name (the message boxes' title), the icon, the style and the locale settings.
void InitApplication();

// Qt's messages from here on: without the warning that XDG_RUNTIME_DIR is not
// set where quietRuntimeFolder (the offscreen platform needs no such folder,
// and a script's output stays the program's own); and until PlatformStarted,
// while the application object starts the platform, instead of Qt's lines
// and an abort where it cannot (no display there, no such platform), one
// line on standard error and status 1.
void WatchPlatformStart(bool quietRuntimeFolder);
void PlatformStarted();

} // namespace Quelmar
