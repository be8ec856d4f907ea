#pragma once

#include "QuelmarComparison.h"
#include "QuelmarUserAction.h"
#include "ui_QuelmarScenariosUn.h"

#include <QString>
#include <QWidget>

#include <memory>

class QTimer;
class TQuelmarMainFm;

// The Scenarios window: the calibration and every kept scenario side by side,
// one column each, with each scenario's difference to the calibration beside
// its value, and the commands on the selected scenario. Made when the user
// first asks for it; closing it, with its close box or Escape, only hides it.
// While shown, it follows the estimate and the scenarios after every user
// action. Closed while the user works in it, it hands the activation back to
// the main window with the focus where it was there.
class TQuelmarScenariosFm : public QWidget, public Ui::TQuelmarScenariosFm, private Quelmar::TUserActionObserver {
    Q_OBJECT

public:
    explicit TQuelmarScenariosFm(TQuelmarMainFm &main);
    ~TQuelmarScenariosFm() override;

    // Shows the window (placed beside the main window the first time) and
    // brings it to the front, active.
    void ShowAndActivate();
    // The list changed, or a scenario was brought back: the table follows
    // once the event is done.
    void ScenariosChanged();
    // The table as the estimate and the scenarios stand now.
    void Refresh();
    // What the table shows.
    const Quelmar::TComparisonTable &Table() const { return m_table; }
    // The scenario whose column is selected; -1 for none or the calibration.
    qsizetype SelectedScenario() const;
    void SelectScenario(qsizetype i);

    // The buttons' click events.
    void BringBackBtnClick(QObject *Sender);
    void RenameBtnClick(QObject *Sender);
    void DeleteBtnClick(QObject *Sender);
    void MoveLeftBtnClick(QObject *Sender);
    void MoveRightBtnClick(QObject *Sender);
    void ExportBtnClick(QObject *Sender);

    // Asks for a file and writes the table there as CSV; false when the user
    // cancelled or it could not be written (the error box said why).
    bool ExportTable();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void UserActionEnded(QObject *origin) override;
    void scheduleRefresh();
    void showButtons();
    void fill();
    QString chooseCsvFile();

    TQuelmarMainFm &m_main;
    Quelmar::TComparisonTable m_table;
    // What the table was made from.
    std::shared_ptr<const Quelmar::TScenarioList> m_shownScenarios;
    Quelmar::TFigures m_shownCalibration{};
    QTimer *m_refresh = nullptr;
    QString m_lastExport;
    bool m_placed = false;
};
