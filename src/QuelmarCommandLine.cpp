#include "QuelmarCommandLine.h"

#include "QuelmarVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace Quelmar {

TCommandLine ParseCommandLine(const QStringList &arguments)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(QUELMAR_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Estimate a project by the project triangle and simulate changes to time, scope, quality "
                       "and resources."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("An estimate to open (a .quelmar file)."),
                                 QStringLiteral("[FILE]"));
    const QCommandLineOption report(QStringLiteral("report"),
                                    QStringLiteral("Write the report of the estimate (FILE, or the one the program "
                                                   "starts with) to OUT.pdf and end, showing nothing."),
                                    QStringLiteral("OUT.pdf"));
    parser.addOption(report);

    TCommandLine line;
    const auto fail = [&](const QString &reason) {
        line.exit = true;
        line.exitCode = 1;
        line.output = QCoreApplication::applicationName() + QStringLiteral(": ") + reason + QLatin1Char('\n');
        return line;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(help)) {
        line.exit = true;
        line.output = parser.helpText();
        return line;
    }
    if (parser.isSet(version)) {
        line.exit = true;
        line.output = QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
            + QLatin1Char('\n');
        return line;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return fail(QStringLiteral("give at most one file to open"));
    if (!files.isEmpty())
        line.file = QFileInfo(files.constFirst()).absoluteFilePath();
    if (parser.isSet(report)) {
        if (parser.value(report).isEmpty())
            return fail(QStringLiteral("give the file to write the report to"));
        line.report = QFileInfo(parser.value(report)).absoluteFilePath();
    }
    return line;
}

} // namespace Quelmar
