/*
 * Reads the program's arguments with Qt's parser into a TCommandLine: an answer to print and end
 * with, a file to open, or a report or table to write. PlanStart runs that parse on the raw
 * arguments before any application object exists, to choose between answering without a display,
 * starting offscreen and refusing; main parses again once QApplication has removed Qt's own
 * options. File names are checked against the bytes they were decoded from, so a name that is not
 * UTF-8 is refused with its bytes shown. Describe builds the same options for every parser, so
 * each path prints the same help.
 */
#include "QuelmarCommandLine.h"

#include "QuelmarText.h"
#include "QuelmarVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace Quelmar {

namespace {

// The options each parser looks values up by; the positional FILE needs none.
struct TOptions {
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption report;
    QCommandLineOption csv;
};

// Every parser here is built through this, so the usage, help and version texts match whichever
// path prints them.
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

// Bytes as a message shows them: what is UTF-8 as such, any other byte as
// "\xE9".
QString ShownBytes(const QByteArray &bytes)
{
    QString shown;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // The lead byte gives the sequence length: below 0xC0 (ASCII or a stray continuation byte)
        // one, below 0xE0 two, below 0xF0 three, otherwise four.
        const qsizetype length = lead < 0xc0 ? 1 : lead < 0xe0 ? 2
            : lead < 0xf0                                      ? 3
                                                               : 4;
        const QByteArray sequence = bytes.mid(i, length);
        // An invalid sequence decodes to U+FFFD, which encodes to other bytes.
        if (const QString text = QString::fromUtf8(sequence); sequence.size() == length && text.toUtf8() == sequence) {
            shown += text;
            i += length;
        } else {
            // For "caf\xE9" the lead 0xE9 asks for three bytes but only one is left, so it shows
            // as "\xE9" and the scan moves on by one byte; a lone 0x80 decodes to U+FFFD, fails
            // the round trip and shows as "\x80".
            shown += QStringLiteral("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, u'0');
            ++i;
        }
    }
    return shown;
}

// The bytes that a file name given on the command line was decoded from,
// where they do not come back from it ("--report=NAME" or NAME alone); empty
// where they do.
QByteArray UndecodedName(const QString &name, const QList<QByteArray> &bytes)
{
    for (const QByteArray &argument : bytes) {
        const QString decoded = QFile::decodeName(argument);
        // Arguments whose bytes come back from decoding and encoding are skipped, so only a name
        // whose bytes were lost can match.
        if (QFile::encodeName(decoded) == argument)
            continue;
        if (decoded == name)
            return argument;
        // For "--report=NAME" the file name's bytes are those after the first '='.
        if (decoded.endsWith(u'=' + name))
            return argument.mid(argument.indexOf('=') + 1);
    }
    return {};
}

} // namespace

TCommandLine ParseCommandLine(const QStringList &arguments, const QList<QByteArray> &bytes)
{
    QCommandLineParser parser;
    const auto [help, version, report, csv] = Describe(parser);

    TCommandLine line;
    const auto fail = [&](const QString &reason) {
        line.exit = true;
        line.exitCode = 1;
        // Qt's reasons quote the arguments as given: one line whatever they hold.
        line.output = QCoreApplication::applicationName() + QStringLiteral(": ") + EscapedText(reason) + QLatin1Char('\n');
        return line;
    };
    // A failed parse ends the run, but unknown options are marked: they may be Qt's, and PlanStart
    // then lets the application object take them first.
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
    // The option that addHelpOption also registers; the caller prints that help through
    // ShowHelpWithQtOptions, so nothing else is checked.
    line.helpAll = parser.isSet(QStringLiteral("help-all"));
    if (line.helpAll)
        return line;
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return fail(QStringLiteral("give at most one file to open"));
    // The positional file and both output names are checked before any of them is made absolute.
    for (const QString &name : files + parser.values(report) + parser.values(csv)) {
        if (const QByteArray undecoded = UndecodedName(name, bytes); !undecoded.isEmpty())
            return fail(QStringLiteral("the file name %1 is not UTF-8, and this program takes file names only in UTF-8")
                            .arg(QuotedText(ShownBytes(undecoded))));
    }
    if (!files.isEmpty())
        line.file = QFileInfo(files.constFirst()).absoluteFilePath();
    if (parser.isSet(report)) {
        // The empty value is checked before the clash with --csv, so "--report= --csv x" asks for
        // the report's file.
        if (parser.value(report).isEmpty())
            return fail(QStringLiteral("give the file to write the report to"));
        line.report = QFileInfo(parser.value(report)).absoluteFilePath();
    }
    if (parser.isSet(csv)) {
        if (parser.isSet(report))
            return fail(QStringLiteral("give either --report or --csv"));
        if (parser.value(csv).isEmpty())
            return fail(QStringLiteral("give the file to write the table to"));
        line.csv = QFileInfo(parser.value(csv)).absoluteFilePath();
    }
    return line;
}

// QCommandLineParser::process prints the help with Qt's options for --help-all and ends the
// program there.
void ShowHelpWithQtOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    Describe(parser);
    parser.process(arguments);
}

// Runs before the application object exists, so Qt's own options are still in the arguments and
// count as unknown.
TStart PlanStart(const QStringList &arguments, const QProcessEnvironment &environment, const QList<QByteArray> &bytes)
{
    const TCommandLine line = ParseCommandLine(arguments, bytes);
    TStart start;
    // Help, version or a mistake that names no unknown option is printed without a display.
    if (line.exit && !line.foreignOptions) {
        start.answer = true;
        return start;
    }
    // A report, a table or the full help shows no window, so it can run offscreen.
    start.unseen = !line.exit && (!line.report.isEmpty() || !line.csv.isEmpty() || line.helpAll);
    // Named in the environment, or by Qt's option, which takes "-" or "--".
    const auto named = [&](const QString &variable, const QString &option) {
        return !environment.value(variable).isEmpty() || arguments.contains(QLatin1Char('-') + option)
            || arguments.contains(QStringLiteral("--") + option);
    };
    // A platform named outright is left to Qt: neither offscreen nor refused.
    if (named(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("platform")))
        return start;
    // Foreign options may be Qt's: where no display is named, the application
    // object reads them offscreen, and the window, if that is what they hid,
    // says it has nowhere to show.
    const bool noDisplay = !named(QStringLiteral("DISPLAY"), QStringLiteral("display"))
        && environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    // Here the parse failed on unknown options. Without a display they are read offscreen, and
    // main's second parse either answers or, where a window was asked for, fails for lack of a
    // display. With a display, the real platform reads them.
    if (line.exit)
        start.offscreen = noDisplay;
    else
        start.offscreen = start.unseen;
    // Only a run that would show the window is refused at once for lack of a display.
    start.noDisplay = noDisplay && !line.exit && !start.unseen;
    return start;
}

} // namespace Quelmar
