/*
 * The help window's text, version and placement. The constructor builds the controls, fills the
 * memo with HelpText and the version line with the main window's version text, and watches the
 * memo and whatever holds it. Each resize of that holder keeps the memo kMemoHeight tall along its
 * bottom edge and full width. The first show places the window on screen; later shows leave it
 * where it was. Escape closes it like the close box.
 */
#include "QuelmarHelpUn.h"

#include "QuelmarDesktop.h"
#include "QuelmarVersion.h"

#include <QKeyEvent>
#include <QStringList>

namespace {
constexpr int kMemoHeight = 712;
} // namespace

TQuelmarHelpFm::TQuelmarHelpFm(const QString &versionText, QWidget *parent)
    : QWidget(parent), m_versionText(versionText)
{
    // setupUi must come first: every later step uses the controls it creates.
    setupUi(this);
    // Closing the main window ends the program, whether this one is shown or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    Memo1->setPlainText(HelpText());
    Quelmar::FitForDesktop(*this); // names for assistive technologies, sharp pictures
    // The memo keeps to the bottom edge of what holds it: the window, or the
    // page that scrolls in a window too small for it.
    installEventFilter(this);
    // A ParentChange on the memo, such as its move onto the scrolling page, makes the new holder
    // watched too, so its resizes keep placing the memo.
    Memo1->installEventFilter(this);
    FormCreate(this);
}

void TQuelmarHelpFm::FormCreate(QObject *)
{
    VersionAndBuildMe->appendPlainText(QLatin1Char(' ') + m_versionText);
}

void TQuelmarHelpFm::ShowAndActivate()
{
    show();
    raise();
    activateWindow();
}

void TQuelmarHelpFm::showEvent(QShowEvent *event)
{
    // Only the first show is centred and sized; after that the window reappears where the user
    // left it.
    if (!m_placed) {
        m_placed = true;
        Quelmar::PlaceOnScreen(*this);
    }
    // Placement comes before the base handler, so the window appears at its fitted size and place.
    QWidget::showEvent(event);
}

bool TQuelmarHelpFm::eventFilter(QObject *watched, QEvent *event)
{
    // The holder is read at each event, so it is the memo's parent at that moment.
    QWidget *holder = Memo1->parentWidget();
    if (watched == Memo1 && event->type() == QEvent::ParentChange)
        holder->installEventFilter(this);
    else if (watched == holder && event->type() == QEvent::Resize)
        Memo1->setGeometry(0, holder->height() - kMemoHeight, holder->width(), kMemoHeight);
    return QWidget::eventFilter(watched, event);
}

void TQuelmarHelpFm::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window as its close box does: it is only hidden.
    if (event->matches(QKeySequence::Cancel)) {
        // The event is not passed on, so Escape does nothing else here.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString TQuelmarHelpFm::HelpText()
{
    const QStringList lines = {
        QStringLiteral("Quelmar Basic " QUELMAR_VERSION ", (c) 2018-" QUELMAR_RELEASE_YEAR " The Quelmar developers."),
        QString(),
        QStringLiteral("Quelmar enables you to quickly simulate certain decisions in your project based on a very small set of input data."),
        QString(),
        QStringLiteral("It does not replace your everyday project planning tools, but can be used alongside any other tool."),
        QString(),
        QStringLiteral("Based on your estimates and your time plan, quality plan and resource plan, you can quickly add your own values"),
        QStringLiteral("for the project triangle."),
        QString(),
        QStringLiteral("This is done in calibration mode. When you are done, move the switch at the top to simulation mode."),
        QString(),
        QStringLiteral("Now you can simulate making changes to one parameter in exchange for moving one of the other parameters at a time."),
        QStringLiteral("At the bottom you can also get an overview of the total cost of the resources at all time."),
        QString(),
        QStringLiteral("The four parameters used are:"),
        QString(),
        QStringLiteral("- Time: Start and end of project measured in calendar days."),
        QStringLiteral("- Scope: Percentage of the total scope used in the planning/estimates."),
        QStringLiteral("- Quality: The percentage of ressource time used on quality assurance/control."),
        QStringLiteral("- Resources: The number of people working in the project. Include people working on the backlog (typically developers)"),
        QStringLiteral("  and people working on quality (typically testers)."),
        QString(),
        QStringLiteral("News, tips and the latest version are on the Quelmar web site and on the Quelmar project pages."),
        QString(),
        QStringLiteral("Look also for a paid version with more functionality: Quelmar Plus"),
        QString(),
        QStringLiteral("DISCLAIMER"),
        QString(),
        QStringLiteral("Your use of this application is entirely at your own risk."),
        QString(),
        QStringLiteral("You understand and agree that the application is provided to you on an 'as is' basis without any warranty of any kind"),
        QStringLiteral("including that the use of this application will meet your requirements or expectations or be free of errors."),
        QString(),
        QStringLiteral("The Quelmar developers will not be liable for any direct or indirect damages of any kind arising from the use of this application."),
        QString(),
        QStringLiteral("THANK YOU TO THE FOLLOWING PERSONS"),
        QString(),
        QStringLiteral("- the early testers of the calibration mode"),
        QStringLiteral("- the reviewers of the simulation mode"),
        QStringLiteral("- the translators of the first versions"),
        QStringLiteral("- everyone who sent in a suggestion"),
        QString(),
        QStringLiteral("for suggestions, review and beta testing."),
    };
    // Each empty string becomes a blank line between paragraphs.
    return lines.join(QLatin1Char('\n'));
}
