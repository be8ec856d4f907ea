#include "QuelmarApplication.h"

#include "QuelmarAccessible.h"
#include "QuelmarText.h"
#include "QuelmarUserAction.h"
#include "QuelmarWindowShortcuts.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QStyle>

#include <cstdio>
#include <cstdlib>
#include <utility>

// The pictures live in the library; a static library's resources are
// registered by hand.
static void InitResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace Quelmar {

namespace {

QtMessageHandler g_handler = nullptr;
bool g_quietRuntimeFolder = false;
bool g_starting = false;
// What Qt said of the platform while it started: passed on once it has.
struct THeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<THeldMessage> g_held;

void StartMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_quietRuntimeFolder && type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (g_starting && type == QtFatalMsg) {
        // Qt aborts once this returns.
        const QString reason = g_held.isEmpty() ? message.section(u'\n', 0, 0) : g_held.constFirst().text.trimmed();
        std::fputs(qPrintable(QCoreApplication::applicationName() + QStringLiteral(": no display to show the window on: ")
                              + EscapedText(reason) + u'\n'),
                   stderr);
        std::fflush(nullptr);
        std::_Exit(1);
    }
    const QByteArray category(context.category ? context.category : "");
    if (g_starting && (category.startsWith("qt.qpa.") || message.startsWith(QLatin1String("Failed to create wl_display")))) {
        g_held.append({type, category, message});
        return;
    }
    g_handler(type, context, message);
}

} // namespace

void WatchPlatformStart(bool quietRuntimeFolder)
{
    g_quietRuntimeFolder = quietRuntimeFolder;
    g_starting = true;
    g_handler = qInstallMessageHandler(StartMessages);
}

void PlatformStarted()
{
    g_starting = false;
    for (const THeldMessage &held : std::exchange(g_held, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        g_handler(held.type, context, held.text);
    }
}

void InitApplication()
{
    InitResources();
    QApplication::setApplicationName(QStringLiteral("QuelmarBasic"));
    // Lets the desktop match the windows to the installed desktop entry.
    QApplication::setDesktopFileName(QStringLiteral("org.quelmar.QuelmarBasic"));
    InstallAccessibleInterfaces();
    InstallHintFilter();
    InstallWindowShortcuts();
    // Qt decodes a window icon at once; the 48-pixel picture costs a fraction of
    // the 256-pixel one at start-up, and launchers take the installed icons.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quelmar-basic-48.png")));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Read once: the date format and decimal separator do not change while the
    // program runs.
    SetFormatSettings(TFormatSettings::fromLocale(QLocale()));
}

} // namespace Quelmar
