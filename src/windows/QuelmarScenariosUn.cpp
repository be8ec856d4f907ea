#include "QuelmarScenariosUn.h"

#include "QuelmarAccessible.h"
#include "QuelmarBasicMainUn.h"
#include "QuelmarDesktop.h"
#include "QuelmarDocument.h"
#include "QuelmarScenarioName.h"
#include "QuelmarUndo.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <tuple>

using namespace Quelmar;

namespace {

bool SameTable(const TComparisonTable &a, const TComparisonTable &b)
{
    if (a.columns != b.columns || a.rows != b.rows || a.cells.size() != b.cells.size())
        return false;
    for (qsizetype r = 0; r < a.cells.size(); ++r) {
        if (a.cells[r].size() != b.cells[r].size())
            return false;
        for (qsizetype c = 0; c < a.cells[r].size(); ++c) {
            if (a.cells[r][c].value != b.cells[r][c].value || a.cells[r][c].difference != b.cells[r][c].difference)
                return false;
        }
    }
    return true;
}

bool SameFigures(const TFigures &a, const TFigures &b)
{
    const auto fields = [](const TFigures &f) {
        return std::tie(f.start, f.end, f.duration, f.scope, f.quality, f.description, f.low, f.total, f.high,
                        f.workdays, f.unlocked);
    };
    return fields(a) == fields(b);
}

// A scenario's value with its difference to the calibration beside it.
QString CellText(const TComparisonCell &cell)
{
    return cell.difference.isEmpty() ? cell.value : QStringLiteral("%1 (%2)").arg(cell.value, cell.difference);
}

} // namespace

TQuelmarScenariosFm::TQuelmarScenariosFm(TQuelmarMainFm &main) : QWidget(&main, Qt::Window), m_main(main)
{
    setupUi(this);
    // Closing the main window ends the program, whether this one is shown or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    FitForDesktop(*this);
    // Undo and Redo work here too, on the main window's history.
    addActions({main.History().UndoAction(), main.History().RedoAction()});
    BringBackBtn->OnClick = [this](QObject *sender) { BringBackBtnClick(sender); };
    RenameBtn->OnClick = [this](QObject *sender) { RenameBtnClick(sender); };
    DeleteBtn->OnClick = [this](QObject *sender) { DeleteBtnClick(sender); };
    MoveLeftBtn->OnClick = [this](QObject *sender) { MoveLeftBtnClick(sender); };
    MoveRightBtn->OnClick = [this](QObject *sender) { MoveRightBtnClick(sender); };
    ExportBtn->OnClick = [this](QObject *sender) { ExportBtnClick(sender); };
    connect(ComparisonTw->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TQuelmarScenariosFm::showButtons);
    Refresh();
    AddUserActionObserver(this);
}

TQuelmarScenariosFm::~TQuelmarScenariosFm()
{
    RemoveUserActionObserver(this);
}

void TQuelmarScenariosFm::ShowAndActivate()
{
    Refresh();
    show();
    raise();
    activateWindow();
}

void TQuelmarScenariosFm::ScenariosChanged()
{
    scheduleRefresh();
}

void TQuelmarScenariosFm::UserActionEnded(QObject *)
{
    scheduleRefresh();
}

// Once the event is done, and only while shown: showing it refreshes it.
void TQuelmarScenariosFm::scheduleRefresh()
{
    if (!isVisible())
        return;
    if (!m_refresh) {
        m_refresh = new QTimer(this);
        m_refresh->setSingleShot(true);
        m_refresh->setInterval(0);
        connect(m_refresh, &QTimer::timeout, this, &TQuelmarScenariosFm::Refresh);
    }
    if (!m_refresh->isActive())
        m_refresh->start();
}

void TQuelmarScenariosFm::Refresh()
{
    if (m_refresh)
        m_refresh->stop();
    // The table is the calibration's figures and the scenarios': a move that
    // changes neither, as most in simulation mode, leaves it as it is.
    const TEstimate estimate = m_main.Capture();
    TFigures calibration = CalibrationOf(estimate);
    if (m_shownScenarios == m_main.SharedScenarios() && SameFigures(calibration, m_shownCalibration))
        return;
    TComparisonTable table = ComparisonTable(estimate, m_main.Scenarios().Items());
    m_shownScenarios = m_main.SharedScenarios();
    m_shownCalibration = std::move(calibration);
    if (ComparisonTw->columnCount() > 0 && SameTable(table, m_table))
        return;
    m_table = std::move(table);
    fill();
}

void TQuelmarScenariosFm::fill()
{
    const qsizetype selected = SelectedScenario();
    const auto columns = int(m_table.columns.size());
    const auto rows = int(m_table.rows.size());
    ComparisonTw->setColumnCount(columns);
    ComparisonTw->setRowCount(rows);
    ComparisonTw->setHorizontalHeaderLabels(m_table.columns);
    ComparisonTw->setVerticalHeaderLabels(m_table.rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QString text = CellText(m_table.cells.value(r).value(c));
            // The cell's parameter and scenario, which a screen reader speaks
            // after its text: of the headers it speaks the row's never and the
            // column's not always.
            const QString where = m_table.rows.value(r) + QStringLiteral(", ") + m_table.columns.value(c);
            QTableWidgetItem *item = ComparisonTw->item(r, c);
            const bool made = !item;
            if (made)
                item = new QTableWidgetItem;
            item->setText(text);
            item->setData(Qt::AccessibleDescriptionRole, where);
            // A new item is filled before it goes in: no change is reported.
            if (made)
                ComparisonTw->setItem(r, c, item);
        }
    }
    // Once the whole table is in: a header that sizes its sections to their
    // contents would measure every column again for each cell.
    ComparisonTw->resizeColumnsToContents();
    // A scenario stays selected where it stood; past the end, the last one.
    const qsizetype count = m_main.Scenarios().Count();
    if (selected >= 0 && count > 0)
        SelectScenario(std::min(selected, count - 1));
    showButtons();
}

qsizetype TQuelmarScenariosFm::SelectedScenario() const
{
    const QModelIndexList selected = ComparisonTw->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return -1;
    return selected.constFirst().column() - 1;
}

void TQuelmarScenariosFm::SelectScenario(qsizetype i)
{
    ComparisonTw->setCurrentCell(std::max(ComparisonTw->currentRow(), 0), int(i + 1));
}

void TQuelmarScenariosFm::showButtons()
{
    const qsizetype i = SelectedScenario();
    const qsizetype count = m_main.Scenarios().Count();
    const bool scenario = i >= 0 && i < count;
    BringBackBtn->setEnabled(scenario);
    RenameBtn->setEnabled(scenario);
    DeleteBtn->setEnabled(scenario);
    MoveLeftBtn->setEnabled(scenario && i > 0);
    MoveRightBtn->setEnabled(scenario && i < count - 1);
}

void TQuelmarScenariosFm::BringBackBtnClick(QObject *)
{
    // A range typed into the main window and not yet checked is taken first.
    const qsizetype i = SelectedScenario();
    if (i < 0 || !m_main.CheckTypedRange())
        return;
    const QString name = m_main.Scenarios().At(i).name;
    // A screen reader's user hears what came back, as after an undo.
    if (m_main.BringBackScenario(i))
        Announce(this, QStringLiteral("Brought back \u201c%1\u201d").arg(name));
}

void TQuelmarScenariosFm::RenameBtnClick(QObject *)
{
    const qsizetype i = SelectedScenario();
    if (i < 0)
        return;
    const TScenarioList &list = m_main.Scenarios();
    const std::optional<QString> name = AskScenarioName(*this, QStringLiteral("Rename Scenario"), list.At(i).name,
                                                        [&list, i](const QString &typed) { return list.NameProblem(typed, i); });
    if (!name || *name == list.At(i).name)
        return;
    m_main.RenameScenario(i, *name);
    Refresh();
    SelectScenario(i);
}

void TQuelmarScenariosFm::DeleteBtnClick(QObject *)
{
    const qsizetype i = SelectedScenario();
    if (i < 0)
        return;
    m_main.DeleteScenario(i);
    Refresh();
    const qsizetype count = m_main.Scenarios().Count();
    if (count > 0)
        SelectScenario(std::min(i, count - 1));
    else
        ComparisonTw->setFocus(Qt::OtherFocusReason);
}

void TQuelmarScenariosFm::MoveLeftBtnClick(QObject *)
{
    if (const qsizetype i = SelectedScenario(); i > 0) {
        m_main.MoveScenario(i, i - 1);
        Refresh();
        SelectScenario(i - 1);
    }
}

void TQuelmarScenariosFm::MoveRightBtnClick(QObject *)
{
    if (const qsizetype i = SelectedScenario(); i >= 0 && i < m_main.Scenarios().Count() - 1) {
        m_main.MoveScenario(i, i + 1);
        Refresh();
        SelectScenario(i + 1);
    }
}

void TQuelmarScenariosFm::ExportBtnClick(QObject *)
{
    if (m_main.CheckTypedRange())
        ExportTable();
}

bool TQuelmarScenariosFm::ExportTable()
{
    const QString path = chooseCsvFile();
    if (path.isEmpty())
        return false;
    // What the file holds is what the table shows.
    if (const QString problem = WriteComparisonCsv(path, m_main.Capture(), m_main.Scenarios().Items()); !problem.isEmpty()) {
        ShowErrorDialog(QStringLiteral("The table cannot be written to %1: %2").arg(QuotedPath(path), problem));
        return false;
    }
    m_lastExport = path;
    return true;
}

// Offered: the last table exported, else the estimate's name beside its file,
// else "Scenarios" in the user's documents.
QString TQuelmarScenariosFm::chooseCsvFile()
{
    QString offered = m_lastExport;
    if (offered.isEmpty()) {
        const QString estimate = m_main.Document().FilePath();
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString folder = !estimate.isEmpty() ? QFileInfo(estimate).absolutePath()
            : QFileInfo(documents).isDir()         ? documents
                                                   : QDir::homePath();
        const QString name = estimate.isEmpty() ? QStringLiteral("Scenarios") : QFileInfo(estimate).completeBaseName();
        offered = QDir(folder).filePath(name + QStringLiteral(".csv"));
    }
    QFileDialog dialog(this, QStringLiteral("Export Table"), QFileInfo(offered).absolutePath(),
                       QStringLiteral("CSV files (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(offered);
    const bool chosen = RunModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    return chosen ? dialog.selectedFiles().constFirst() : QString();
}

void TQuelmarScenariosFm::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        // As large as the table wants, within the screen; over the main window.
        const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
        const QMargins margins = layout()->contentsMargins();
        const int frame = 2 * ComparisonTw->frameWidth();
        const int across = ComparisonTw->verticalHeader()->sizeHint().width() + ComparisonTw->horizontalHeader()->length();
        const int down = ComparisonTw->horizontalHeader()->sizeHint().height() + ComparisonTw->verticalHeader()->length();
        const int others = height() - ComparisonTw->height();
        const QSize wanted(across + frame + margins.left() + margins.right(), down + frame + std::max(others, 0));
        resize(std::clamp(wanted.width(), 560, std::max(560, area.width() * 9 / 10)),
               std::clamp(wanted.height(), 260, std::max(260, area.height() * 9 / 10)));
        QRect placed(QPoint(), size());
        placed.moveCenter(m_main.isVisible() ? m_main.geometry().center() : area.center());
        placed.moveLeft(std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() - placed.width())));
        placed.moveTop(std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() - placed.height())));
        move(placed.topLeft());
    }
    QWidget::showEvent(event);
}

void TQuelmarScenariosFm::closeEvent(QCloseEvent *event)
{
    // The user's own tool window, not another place the user comes back
    // from: the main window's return puts the focus on no other control.
    if (isActiveWindow())
        HandActivationBack(&m_main);
    QWidget::closeEvent(event);
}

void TQuelmarScenariosFm::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window as its close box does: it is only hidden.
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
