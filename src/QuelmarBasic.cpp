#include "QuelmarApplication.h"
#include "QuelmarBasicMainUn.h"
#include "QuelmarCommandLine.h"
#include "QuelmarDocument.h"
#include "QuelmarHelpUn.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    Quelmar::InitApplication();
    const Quelmar::TCommandLine commandLine = Quelmar::ParseCommandLine(QApplication::arguments());
    if (commandLine.exit) {
        std::fputs(qPrintable(commandLine.output), commandLine.exitCode == 0 ? stdout : stderr);
        return commandLine.exitCode;
    }
    TQuelmarMainFm mainFm;
    TQuelmarHelpFm helpFm(mainFm.VersionAndBuildLb->text());
    mainFm.SetHelpWindow(&helpFm);
    mainFm.show();
    if (!commandLine.file.isEmpty())
        mainFm.Document().OpenFile(commandLine.file);
    return application.exec();
}
