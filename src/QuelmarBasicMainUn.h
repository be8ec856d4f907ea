#pragma once

#include "QuelmarDates.h"
#include "ui_QuelmarBasicMainUn.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class TQuelmarHelpFm;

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
    struct TState {
        bool Calibrating = false;
        bool Simulating = false;
        std::int32_t NumberOfLocks = 0;
        Quelmar::TDate EndOfScaleDt = 0;
        std::int32_t PT_ProjectDuration = 0;
        Quelmar::TDate DateSelectedDt = 0;
        std::int32_t CalibratedProjectDuration = 0;
        Quelmar::TDate CalibratedDateSelectedDt = 0;
        Quelmar::TDate CalibratedFromDateDt = 0;
        Quelmar::TDate CalibratedToDateDt = 0;
        float CalibratedTimePosition = 0;
        bool UserMovingTimeSlider = false;
        std::int32_t PT_ScopePercentage = 0;
        std::int32_t CalibratedScopePercentage = 0;
        float CalibratedScopePosition = 0;
        std::int32_t PT_QualityPercentage = 0;
        QString QualityDescription;
        std::int32_t CalibratedQualityPercentage = 0;
        QString CalibratedQualityDescription;
        float CalibratedQualityPosition = 0;
        float ResourcesLowFTE = 0;
        float ResourcesHiFTE = 0;
        float ResourcesMiddleFTE = 0;
        float ResourcesQualityPart = 0;
        float ResourcesProgressPart = 0;
        float ResourcesProgressPercentage = 0;
        float PT_ResourcesTotalFTE = 0;
        float CalibratedResourcesLowFTE = 0;
        float CalibratedResourcesHiFTE = 0;
        float CalibratedResourcesMiddleFTE = 0;
        float CalibratedResourcesInFTE = 0;
        float CalibratedBudgetPosition = 0;
        std::int32_t TotalWorkdays = 0;
        std::int32_t TotalWorkdaysHigh = 0;
        float EfficiencyFactor = 0;
        double PT_CalibrationFactorReal = 0;
        bool SimulationStarted = false;
        bool FormIsCreating = false;
        bool LocksAreChanging = false;
    };
    const TState &State() const { return S; }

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

    // The slider values that the program's mappings give for a quantity,
    // without moving anything.
    static float SliderValueForPercentage(const Quelmar::TTrackBar *Slider, std::int32_t Percentage);
    float TimeSliderValueForDuration(std::int32_t Duration) const;
    float ResourceSliderValueForFTE(float TotalFTE) const;
    // The sliders and the workdays bar read in the user's units.
    void SetSliderReadings();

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
    void TakeTypedRange(Quelmar::TEdit *left, const QString &refusal);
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
};
