#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QProcessEnvironment;

namespace Quelmar {

// What the command line asks for: "QuelmarBasic [FILE]", "--help", "--version",
// "--report OUT.pdf [FILE]", "--csv OUT.csv [FILE]".
struct TCommandLine {
    // An estimate to open once the window has started, or empty.
    QString file;
    // Where to write the report instead of showing the window, or empty.
    QString report;
    // Where to write the comparison table as CSV instead, or empty.
    QString csv;
    // Set when the program is to end at once: with this text on standard
    // output (exit code 0) or standard error (any other code).
    bool exit = false;
    int exitCode = 0;
    QString output;
    // Set when an option is not the program's: it may be one of Qt's own,
    // which only the application object takes out.
    bool foreignOptions = false;
    // --help-all: the help with Qt's own options, which the application
    // object adds.
    bool helpAll = false;
};

// Reads the arguments, the program's name first. The application object takes
// Qt's own options out; before it exists they are foreign options. bytes:
// the arguments as the system gave them; a file name whose bytes are not
// UTF-8 (which file names are decoded from, and encoded to again) names no
// file that the program could open or write, and is refused.
TCommandLine ParseCommandLine(const QStringList &arguments, const QList<QByteArray> &bytes = {});

// Qt's way of answering --help-all: the help with the application object's
// options on standard output, then the end of the program (status 0).
void ShowHelpWithQtOptions(const QStringList &arguments);

// How the program starts, read from the arguments as they come, before the
// application object, which connects to the display, exists.
struct TStart {
    // An answer (--help, --version, a wrong command line) that needs no
    // display: given without the application object.
    bool answer = false;
    // A report, a table or --help-all: draws nothing on the screen.
    bool unseen = false;
    // Qt's offscreen platform, unless the user named a platform: for what is
    // unseen, and for Qt's own options where no display is named, so that
    // what they hide is read without one.
    bool offscreen = false;
    // The window, where neither a display nor a platform is named: it has
    // nowhere to show.
    bool noDisplay = false;
};
TStart PlanStart(const QStringList &arguments, const QProcessEnvironment &environment,
                 const QList<QByteArray> &bytes = {});

} // namespace Quelmar
