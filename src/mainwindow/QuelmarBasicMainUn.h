#pragma once

#include "QuelmarDates.h"
#include "QuelmarEstimateFile.h"
#include "QuelmarEstimationState.h"
#include "QuelmarScenarios.h"
#include "ui_QuelmarBasicMainUn.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class TQuelmarHelpFm;
class TQuelmarScenariosFm;
class TQuelmarDocument;
namespace Quelmar {
class TStepHistory;
}

// The main window: the controls, the estimation state and every operation of
// the tool. Each control is a member under its name (from the .ui description).
// The event handlers take the control that raised the event; the operations
// they call take nothing.
class TQuelmarMainFm : public QWidget, public Ui::TQuelmarMainFm {
    Q_OBJECT

    enum class TParameter {
        Time,
        Scope,
        Quality,
        Resources
    };

public:
    explicit TQuelmarMainFm(QWidget *parent = nullptr);
    ~TQuelmarMainFm() override;

    // The window that "?" shows; built after this one, as the program starts.
    void SetHelpWindow(TQuelmarHelpFm *help) { m_help = help; }

    // Start-up and the shell.
    void FormCreate(QObject *Sender);
    void FormActivate(QObject *Sender);
    void HelpBtnClick(QObject *Sender);

    // Time.
    void TimeTbChange(QObject *Sender);
    void CalculateDatesFromTimeSlider();
    void CalculateTimeSliderFromDates();
    void ProjectEndDEChange(QObject *Sender);
    void ProjectStartDEChange(QObject *Sender);
    void ProjectStartDEExit(QObject *Sender);

    // Scope and quality.
    void ScopeTBChange(QObject *) { ParameterSliderChange(TParameter::Scope); }
    void QualityTBChange(QObject *) { ParameterSliderChange(TParameter::Quality); }
    void CalculatePercentageFromScopeSlider();
    void CalculatePercentageFromQualitySlider();
    void CalculateScopeSliderFromPercentage();
    void CalculateQualitySliderFromPercentage();
    static QString ReturnQualityText(std::int32_t QualityPercentage);

    // Resources.
    void ResourcesTBChange(QObject *) { ParameterSliderChange(TParameter::Resources); }
    void CalculateResourcesFromResourceSlider();
    void CalculateResourceSliderFromFTE();
    void ResourcesHighEdExit(QObject *Sender);
    void ResourcesLowEdExit(QObject *Sender);

    // Workdays overview.
    void CalculateAndShowWorkdays();

    // Locks: the change handler of each of the four lock boxes.
    void LockCBChange(QObject *Sender);
    void CheckLocksEnableSimulation();

    // Modes, snapshot and reset.
    void SimulationSwSwitch(QObject *Sender);
    void ResetBtnClick(QObject *Sender);
    void SaveCalibratedValues();
    void SetHintTextForSliders();

    // The project triangle.
    void CalculateTimeFromTriangle();
    void CalculateScopeFromTriangle();
    void CalculateQualityFromTriangle();
    void CalculateResourcesFromTriangle();

    // The estimation state, readable by tests and benchmarks.
    using TState = Quelmar::TEstimationState;
    const TState &State() const { return S; }

    // The estimate as a file keeps it, and back: opening writes the parameters
    // through the same path as Reset, with every handler kept out, then the
    // rest of the state and the controls as they were.
    Quelmar::TEstimate Capture() const;
    void Restore(const Quelmar::TEstimate &estimate);
    // A range typed into the edit that has the focus is checked as leaving it
    // would, and a date typed there taken; false when a range is refused.
    bool CheckTypedRange();

    // The file menu, the title and the unsaved changes of the estimate.
    TQuelmarDocument &Document() const { return *m_document; }
    // Undo and redo of the user's steps.
    Quelmar::TStepHistory &History() const { return *m_history; }

    // The kept scenarios, in the user's order; none at start-up.
    const Quelmar::TScenarioList &Scenarios() const { return *m_scenarios; }
    using TSharedScenarios = std::shared_ptr<const Quelmar::TScenarioList>;
    const TSharedScenarios &SharedScenarios() const { return m_scenarios; }
    // The same list, and cheaply so where it is the same shared one.
    static bool SameScenarios(const TSharedScenarios &a, const TSharedScenarios &b) { return a == b || *a == *b; }
    // Replaces the list, as opening a file or an undo does: no step of its own.
    void SetScenarios(TSharedScenarios scenarios);
    // What the user asks for, each a step of the history. Keep As Scenario
    // asks for the name; false when the user cancels it.
    bool KeepAsScenario();
    void KeepScenario(const QString &name);
    // False when an error stopped it.
    bool BringBackScenario(qsizetype i);
    void RenameScenario(qsizetype i, const QString &name);
    void DeleteScenario(qsizetype i);
    void MoveScenario(qsizetype from, qsizetype to);
    // The Scenarios window, made on first use, shown and active.
    TQuelmarScenariosFm &ShowScenariosWindow();
    // None until the user first opened it.
    TQuelmarScenariosFm *ScenariosWindow() const { return m_scenariosWindow; }
    QAction *KeepScenarioAction() const { return m_keepScenario; }
    QAction *ScenariosAction() const { return m_showScenarios; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // What the propagation does with each parameter, in the order Time, Scope,
    // Quality, Resources.
    struct TParameterOps {
        Quelmar::TTrackBar *slider;
        Quelmar::TCheckBox *lock;
        void (TQuelmarMainFm::*fromSlider)(); // its own value from its slider
        void (TQuelmarMainFm::*solve)();      // its value from the triangle
        void (TQuelmarMainFm::*position)();   // its slider from its value
        bool (*leftLimit)(const TState &);    // nullptr: no limit
        void (TQuelmarMainFm::*toLimit)();
    };
    const TParameterOps &Ops(TParameter P) const { return m_parameters[std::size_t(P)]; }
    std::array<TParameterOps, 4> ParameterTable();

    void bindEvents();
    void unbindEvents();

    // Where the calibration stood, marked on the four sliders in simulation
    // mode only, on their scales as they are now. Follows every user action.
    void ShowCalibrationMarks();
    void SetMarkTexts();
    // Export Report and Print in the file menu, with their shortcuts.
    void AddReportItems();
    // Undo and Redo in the file menu, with their shortcuts.
    void AddUndoItems();
    // Keep as Scenario and Scenarios in the file menu; keeping only in
    // simulation mode.
    void AddScenarioItems();
    void ScenarioItemsFollowMode();
    // A change of the list as a named step.
    void ChangeScenarios(const QString &step, const std::function<void(Quelmar::TScenarioList &)> &change);
    // The slider values that the program's mappings give for a quantity,
    // without moving anything.
    static float SliderValueForPercentage(const Quelmar::TTrackBar *Slider, std::int32_t Percentage);
    float TimeSliderValueForDuration(std::int32_t Duration) const;
    float ResourceSliderValueForFTE(float TotalFTE) const;
    // The end date and the duration that the time slider at a value selects.
    Quelmar::TDate EndDateForTimeSliderValue(float Value) const;
    std::int32_t DurationForTimeSliderValue(float Value) const;
    // The whole slider position that selects a duration, or where none does,
    // the one nearest to it (of two as near, the one the way the duration
    // moves from the one shown).
    float TimeSliderValueSelectingDuration(std::int32_t Duration) const;
    // The sliders and the workdays bar read in the user's units.
    void SetSliderReadings();
    // What a screen reader's user hears after a lock, the switch and Reset.
    QString InformationSaid() const;
    QString ModeSaid() const;
    QString ResetSaid() const;

    // The change handler of the scope, quality and resources sliders.
    void ParameterSliderChange(TParameter Moved);
    // The propagation of a slider move in simulation mode.
    void Propagate(TParameter Moved);
    void RecomputeParameter(TParameter P, TParameter Moved);
    void TimeToLimit();
    void ScopeToLimit();
    void QualityToLimit();

    // The lock boxes, and the inputs that the mode switch enables and disables
    // together.
    std::array<Quelmar::TCheckBox *, 4> LockBoxes() const;
    std::array<QWidget *, 8> ModeInputs() const;

    // A new end of the resources range typed into the edit being left.
    void TakeTypedRange(Quelmar::TEdit *left);

    // The values that Reset writes back from the snapshot, and opening a file
    // from the file's live values.
    struct TParameterValues {
        std::int32_t ProjectDuration;
        Quelmar::TDate DateSelectedDt;
        Quelmar::TDate FromDateDt;
        Quelmar::TDate ToDateDt;
        float TimePosition;
        std::int32_t ScopePercentage;
        float ScopePosition;
        std::int32_t QualityPercentage;
        QString QualityDescription;
        float QualityPosition;
        float ResourcesLowFTE;
        float ResourcesHiFTE;
        float ResourcesMiddleFTE;
        float ResourcesInFTE;
        float BudgetPosition;
    };
    void WriteParameters(const TParameterValues &V);
    // The quality and progress parts of the total resources.
    void SplitResources();

    // Helpers shared by the operations.
    std::int64_t StartDate() const;
    void ShowDuration();
    void ShowEndOfScale();
    void ShowScopePercentage();
    void ShowQualityPercentage();

    TState S;
    std::array<TParameterOps, 4> m_parameters;
    TQuelmarHelpFm *m_help = nullptr;
    bool m_placed = false;
    int m_handlersRunning = 0;
    TQuelmarDocument *m_document = nullptr;
    Quelmar::TStepHistory *m_history = nullptr;
    bool m_rangeRefused = false; // the last typed range was refused
    TSharedScenarios m_scenarios = std::make_shared<const Quelmar::TScenarioList>();
    TQuelmarScenariosFm *m_scenariosWindow = nullptr;
    QAction *m_keepScenario = nullptr;
    QAction *m_showScenarios = nullptr;
};
