#include "QuelmarApplication.h"

#include "QuelmarAccessible.h"
#include "QuelmarText.h"
#include "QuelmarUserAction.h"
#include "QuelmarWindowShortcuts.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QStyle>

// The pictures live in the library; a static library's resources are
// registered by hand.
static void InitResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace Quelmar {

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
