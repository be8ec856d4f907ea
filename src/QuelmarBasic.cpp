/*
 * Starts the program: builds the application, runs the one-time setup, then reads the command
 * line. A command line that asks to exit prints its output, to standard output on code 0 and to
 * standard error otherwise, and returns that code. A report request runs without any window and
 * returns 0 or 1. Otherwise the main and help windows are built, the named file is opened, and
 * recovery is offered from the event loop.
 */
#include "QuelmarApplication.h"
#include "QuelmarBasicMainUn.h"
#include "QuelmarCommandLine.h"
#include "QuelmarDocument.h"
#include "QuelmarHelpUn.h"
#include "QuelmarReport.h"
#include "QuelmarUserAction.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The setup runs before parsing, so the report failure below already takes its prefix from the
    // application name set there.
    Quelmar::InitApplication();
    const Quelmar::TCommandLine commandLine = Quelmar::ParseCommandLine(QApplication::arguments());
    if (commandLine.exit) {
        std::fputs(qPrintable(commandLine.output), commandLine.exitCode == 0 ? stdout : stderr);
        return commandLine.exitCode;
    }
    if (!commandLine.report.isEmpty()) {
        QString reason;
        if (Quelmar::ReportFromCommandLine(commandLine.report, commandLine.file, &reason))
            return 0;
        std::fputs(qPrintable(QApplication::applicationName() + QStringLiteral(": ") + reason + QLatin1Char('\n')),
                   stderr);
        return 1;
    }
    TQuelmarMainFm mainFm;
    // The help window takes the text of the main window's version label, so the main window has to
    // exist first.
    TQuelmarHelpFm helpFm(mainFm.VersionAndBuildLb->text());
    mainFm.SetHelpWindow(&helpFm);
    mainFm.show();
    if (!commandLine.file.isEmpty())
        mainFm.Document().OpenFile(commandLine.file);
    // Once the window shows: the changes a crash left are offered.
    QMetaObject::invokeMethod(
        &mainFm, [&mainFm] { Quelmar::RunUserAction([&mainFm] { mainFm.Document().OfferRecovery(); }); },
        Qt::QueuedConnection);
    return application.exec();
}
