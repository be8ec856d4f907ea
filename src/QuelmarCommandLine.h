#pragma once

#include <QString>
#include <QStringList>

namespace Quelmar {

// What the command line asks for: "QuelmarBasic [FILE]", "--help", "--version",
// "--report OUT.pdf [FILE]".
struct TCommandLine {
    // An estimate to open once the window has started, or empty.
    QString file;
    // Where to write the report instead of showing the window, or empty.
    QString report;
    // Set when the program is to end at once: with this text on standard
    // output (exit code 0) or standard error (any other code).
    bool exit = false;
    int exitCode = 0;
    QString output;
};

// Reads the arguments (the program's name first, Qt's own options already
// taken out by the application object).
TCommandLine ParseCommandLine(const QStringList &arguments);

} // namespace Quelmar
