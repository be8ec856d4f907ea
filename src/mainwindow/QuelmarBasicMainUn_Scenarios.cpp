// Scenarios: the estimate kept under a name in simulation mode, compared with
// the calibration in the Scenarios window and brought back from there. Each
// change of the list is a step of the history, named by its command.
#include "QuelmarBasicMainUn.h"

#include "QuelmarDocument.h"
#include "QuelmarScenarioName.h"
#include "QuelmarScenariosUn.h"
#include "QuelmarUndo.h"
#include "QuelmarUserAction.h"

#include <QAction>

using namespace Quelmar;

namespace {

QString Quoted(const QString &name)
{
    return QStringLiteral("\u201c%1\u201d").arg(name);
}

} // namespace

void TQuelmarMainFm::AddScenarioItems()
{
    m_keepScenario = new QAction(QStringLiteral("&Keep as Scenario\u2026"), this);
    m_showScenarios = new QAction(QStringLiteral("S&cenarios\u2026"), this);
    // Keys of their own, from every control as the window's other shortcuts:
    // Ctrl with the item's letter is taken (Ctrl+K ends a line in an edit,
    // Ctrl+C copies), Ctrl+Shift with it by nothing of the desktop's.
    m_keepScenario->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    m_showScenarios->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    for (QAction *item : {m_keepScenario, m_showScenarios}) {
        item->setShortcutContext(Qt::WindowShortcut);
        addAction(item);
    }
    // A range typed but not yet checked is taken first, as leaving its edit
    // would; a refused one is not kept.
    connect(m_keepScenario, &QAction::triggered, this, [this] {
        if (CheckTypedRange())
            RunUserAction([this] { KeepAsScenario(); }, m_keepScenario);
    });
    connect(m_showScenarios, &QAction::triggered, this,
            [this] { RunUserAction([this] { ShowScenariosWindow(); }, m_showScenarios); });
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    Document().AddMenuItems({m_keepScenario, m_showScenarios, separator});
    ScenarioItemsFollowMode();
}

void TQuelmarMainFm::ScenarioItemsFollowMode()
{
    if (m_keepScenario)
        m_keepScenario->setEnabled(S.Simulating);
}

void TQuelmarMainFm::SetScenarios(TSharedScenarios scenarios)
{
    if (scenarios == m_scenarios)
        return;
    m_scenarios = std::move(scenarios);
    Document().ChangedByProgram();
    if (m_scenariosWindow)
        m_scenariosWindow->ScenariosChanged();
}

// A user action of its own where no other runs, so that a call from the
// program is a step as the user's command is.
void TQuelmarMainFm::ChangeScenarios(const QString &step, const std::function<void(TScenarioList &)> &change)
{
    RunUserAction([&] {
        // A change the list refuses leaves it as it was.
        auto changed = std::make_shared<TScenarioList>(*m_scenarios);
        change(*changed);
        History().NameNextStep(step);
        SetScenarios(std::move(changed));
    });
}

bool TQuelmarMainFm::KeepAsScenario()
{
    if (!S.Simulating)
        return false;
    const std::optional<QString> name =
        AskScenarioName(*this, QStringLiteral("Keep as Scenario"), Scenarios().OfferedName(),
                        [this](const QString &typed) { return Scenarios().NameProblem(typed); });
    if (!name)
        return false;
    KeepScenario(*name);
    return true;
}

void TQuelmarMainFm::KeepScenario(const QString &name)
{
    const TEstimate estimate = Capture();
    ChangeScenarios(QStringLiteral("Keep Scenario %1").arg(Quoted(name.trimmed())),
                    [&](TScenarioList &list) { list.Keep(name, estimate); });
}

bool TQuelmarMainFm::BringBackScenario(qsizetype i)
{
    return RunUserAction([&] {
        const TScenario scenario = Scenarios().At(i);
        History().NameNextStep(QStringLiteral("Bring Back %1").arg(Quoted(scenario.name)));
        // Through the path of opening a file: no handler, no propagation, no box.
        Restore(InLocale(scenario.estimate, FormatSettings()));
        Document().ChangedByProgram();
        if (m_scenariosWindow)
            m_scenariosWindow->ScenariosChanged();
    });
}

void TQuelmarMainFm::RenameScenario(qsizetype i, const QString &name)
{
    const QString was = Scenarios().At(i).name;
    ChangeScenarios(QStringLiteral("Rename Scenario %1 \u2192 %2").arg(Quoted(was), Quoted(name.trimmed())),
                    [&](TScenarioList &list) { list.Rename(i, name); });
}

void TQuelmarMainFm::DeleteScenario(qsizetype i)
{
    ChangeScenarios(QStringLiteral("Delete Scenario %1").arg(Quoted(Scenarios().At(i).name)),
                    [&](TScenarioList &list) { list.Remove(i); });
}

void TQuelmarMainFm::MoveScenario(qsizetype from, qsizetype to)
{
    ChangeScenarios(QStringLiteral("Move Scenario %1").arg(Quoted(Scenarios().At(from).name)),
                    [&](TScenarioList &list) { list.Move(from, to); });
}

TQuelmarScenariosFm &TQuelmarMainFm::ShowScenariosWindow()
{
    if (!m_scenariosWindow)
        m_scenariosWindow = new TQuelmarScenariosFm(*this);
    m_scenariosWindow->ShowAndActivate();
    return *m_scenariosWindow;
}
