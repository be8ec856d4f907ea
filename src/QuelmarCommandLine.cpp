/*
 * Turns the program's arguments into a TCommandLine and, from that and the environment, into a
 * TStart plan. Describe registers the same options for every parser, so ParseCommandLine and
 * ShowHelpWithQtOptions agree on option names and help text. ParseCommandLine only reports what it
 * finds: help, version and errors become an exit with text to print, and given paths are made
 * absolute. PlanStart then decides whether the run only prints an answer, whether it runs unseen
 * to write a report or table, and whether it needs the offscreen platform.
 */
#include "QuelmarCommandLine.h"

#include "QuelmarVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace Quelmar {

namespace {

// Holds the options Describe registered, so the caller can ask the parser about them after
// parsing.
struct TOptions {
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption report;
    QCommandLineOption csv;
};

TOptions Describe(QCommandLineParser &parser)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(QUELMAR_VERSION));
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
    const QCommandLineOption csv(QStringLiteral("csv"),
                                 QStringLiteral("Write the table of the estimate's calibration and kept scenarios "
                                                "(FILE, or the one the program starts with) to OUT.csv and end, "
                                                "showing nothing."),
                                 QStringLiteral("OUT.csv"));
    parser.addOption(csv);
    return {help, version, report, csv};
}

} // namespace

TCommandLine ParseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    const auto [help, version, report, csv] = Describe(parser);

    TCommandLine line;
    const auto fail = [&](const QString &reason) {
        line.exit = true;
        line.exitCode = 1;
        line.output = QCoreApplication::applicationName() + QStringLiteral(": ") + reason + QLatin1Char('\n');
        return line;
    };
    // A parse error exits with code 1, and foreignOptions records any unknown option names, which
    // PlanStart treats as possibly Qt's own.
    if (!parser.parse(arguments)) {
        line.foreignOptions = !parser.unknownOptionNames().isEmpty();
        return fail(parser.errorText());
    }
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
    // Help-all returns before the file and output checks, so the remaining arguments are not
    // judged here.
    line.helpAll = parser.isSet(QStringLiteral("help-all"));
    if (line.helpAll)
        return line;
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
    if (parser.isSet(csv)) {
        // --report and --csv exclude each other, and an empty value for either one also fails.
        if (parser.isSet(report))
            return fail(QStringLiteral("give either --report or --csv"));
        if (parser.value(csv).isEmpty())
            return fail(QStringLiteral("give the file to write the table to"));
        line.csv = QFileInfo(parser.value(csv)).absoluteFilePath();
    }
    return line;
}

// QCommandLineParser::process acts on the help options itself, printing the text and ending the
// process; this is how the Qt-specific options get shown.
void ShowHelpWithQtOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    Describe(parser);
    parser.process(arguments);
}

// An exit without foreign options only needs its answer printed. Report, table and help-all runs
// are marked unseen.
TStart PlanStart(const QStringList &arguments, const QProcessEnvironment &environment)
{
    const TCommandLine line = ParseCommandLine(arguments);
    TStart start;
    if (line.exit && !line.foreignOptions) {
        start.answer = true;
        return start;
    }
    start.unseen = !line.exit && (!line.report.isEmpty() || !line.csv.isEmpty() || line.helpAll);
    // Named in the environment, or by Qt's option, which takes "-" or "--".
    const auto named = [&](const QString &variable, const QString &option) {
        // Matches only a whole argument such as -platform or --platform, not one with its value
        // joined on.
        return !environment.value(variable).isEmpty() || arguments.contains(QLatin1Char('-') + option)
            || arguments.contains(QStringLiteral("--") + option);
    };
    // When a platform is named, it is left to Qt and offscreen is not chosen here.
    if (named(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("platform")))
        return start;
    // Foreign options may be Qt's: where no display is named, the application
    // object reads them offscreen, and the window, if that is what they hid,
    // says it has nowhere to show.
    if (line.exit) {
        // Offscreen is used only when no X display is named, by variable or by option, and
        // WAYLAND_DISPLAY is empty.
        start.offscreen = !named(QStringLiteral("DISPLAY"), QStringLiteral("display"))
            && environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    } else {
        // In a normal run, offscreen follows unseen, so report, table and help-all runs show
        // nothing.
        start.offscreen = start.unseen;
    }
    return start;
}

} // namespace Quelmar
