#include "QuelmarApplication.h"
#include "QuelmarBasicMainUn.h"
#include "QuelmarCommandLine.h"
#include "QuelmarDocument.h"
#include "QuelmarHelpUn.h"
#include "QuelmarReport.h"
#include "QuelmarTableExport.h"
#include "QuelmarText.h"
#include "QuelmarUserAction.h"

#include <QApplication>
#include <QFile>
#include <QProcessEnvironment>

#include <cstdio>

namespace {

int Answer(const Quelmar::TCommandLine &line)
{
    std::fputs(qPrintable(line.output), line.exitCode == 0 ? stdout : stderr);
    return line.exitCode;
}

// One line, whatever the reason quotes.
int Fail(const QString &reason)
{
    std::fputs(qPrintable(QCoreApplication::applicationName() + QStringLiteral(": ") + Quelmar::EscapedText(reason)
                          + QLatin1Char('\n')),
               stderr);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // The program's name in every message, also in those given before the
    // application object exists.
    QCoreApplication::setApplicationName(QStringLiteral("QuelmarBasic"));
    // The arguments as the system gives them, and decoded as file names are.
    QList<QByteArray> bytes;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        bytes << QByteArray(argv[i]);
        arguments << QFile::decodeName(bytes.constLast());
    }
    const Quelmar::TStart start = Quelmar::PlanStart(arguments, QProcessEnvironment::systemEnvironment(), bytes);
    if (start.answer) {
        // Without a display; the usage line names the program as it was called.
        const QCoreApplication core(argc, argv);
        return Answer(Quelmar::ParseCommandLine(QCoreApplication::arguments(), bytes));
    }
    if (start.noDisplay)
        return Fail(QStringLiteral("no display to show the window on"));
    if (start.offscreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Quelmar::WatchPlatformStart(start.offscreen || start.unseen);
    QApplication application(argc, argv);
    Quelmar::PlatformStarted();
    Quelmar::InitApplication();
    const Quelmar::TCommandLine commandLine = Quelmar::ParseCommandLine(QApplication::arguments(), bytes);
    if (commandLine.exit)
        return Answer(commandLine);
    if (commandLine.helpAll)
        Quelmar::ShowHelpWithQtOptions(QApplication::arguments()); // ends the program
    if (!commandLine.report.isEmpty()) {
        QString reason;
        return Quelmar::ReportFromCommandLine(commandLine.report, commandLine.file, &reason) ? 0 : Fail(reason);
    }
    if (!commandLine.csv.isEmpty()) {
        QString reason;
        return Quelmar::TableFromCommandLine(commandLine.csv, commandLine.file, &reason) ? 0 : Fail(reason);
    }
    // Qt's own options given where no display is named: they asked for the
    // window, which has nowhere to show.
    if (start.offscreen)
        return Fail(QStringLiteral("no display to show the window on"));
    TQuelmarMainFm mainFm;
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
