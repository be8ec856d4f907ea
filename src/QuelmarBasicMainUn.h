#pragma once

#include "QuelmarDates.h"
#include "ui_QuelmarBasicMainUn.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class TQuelmarMainFm;
class TQuelmarHelpFm;

// The one main window and the one help window of the program.
extern TQuelmarMainFm *QuelmarMainFm;
extern TQuelmarHelpFm *QuelmarHelpFm;

// The main window: the controls, the estimation state and every operation of
// the tool. Each control is a member under its name (from the .ui description).
class TQuelmarMainFm : public QWidget, public Ui::TQuelmarMainFm {
    Q_OBJECT

public:
    explicit TQuelmarMainFm(QWidget *parent = nullptr);
    ~TQuelmarMainFm() override;

    // Start-up and the shell.
    void FormCreate(QObject *Sender);
    void FormActivate(QObject *Sender);
    void HelpBtnClick(QObject *Sender);

    // Time.
    void TimeTbChange(QObject *Sender);
    void CalculateDatesFromTimeSlider(QObject *Sender);
    void CalculateTimeSliderFromDates(QObject *Sender);
    void ProjectEndDEChange(QObject *Sender);
    void ProjectStartDEChange(QObject *Sender);
    void ProjectStartDEExit(QObject *Sender);

    // Scope and quality.
    void ScopeTBChange(QObject *Sender);
    void QualityTBChange(QObject *Sender);
    void CalculatePercentageFromScopeSlider(QObject *Sender);
    void CalculatePercentageFromQualitySlider(QObject *Sender);
    void CalculateScopeSliderFromPercentage(QObject *Sender);
    void CalculateQualitySliderFromPercentage(QObject *Sender);
    static QString ReturnQualityText(std::int32_t QualityPercentage);

    // Resources.
    void ResourcesTBChange(QObject *Sender);
    void CalculateResourcesFromResourceSlider(QObject *Sender);
    void CalculateResourceSliderFromFTE(QObject *Sender);
    void ResourcesHighEdExit(QObject *Sender);
    void ResourcesLowEdExit(QObject *Sender);

    // Workdays overview.
    void CalculateAndShowWorkdays(QObject *Sender);

    // Locks.
    void CheckLocksEnableSimulation(QObject *Sender);
    void TimeLockCBChange(QObject *Sender);
    void ScopeLockCBChange(QObject *Sender);
    void QualityLockCBChange(QObject *Sender);
    void ResourcesLockCBChange(QObject *Sender);

    // Modes, snapshot and reset.
    void SimulationSwSwitch(QObject *Sender);
    void SaveCalibratedValues(QObject *Sender);
    void ResetBtnClick(QObject *Sender);
    void SetHintTextForSliders(QObject *Sender);

    // The project triangle.
    void CalculateTimeFromTriangle(QObject *Sender);
    void CalculateScopeFromTriangle(QObject *Sender);
    void CalculateQualityFromTriangle(QObject *Sender);
    void CalculateResourcesFromTriangle(QObject *Sender);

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
    enum class TParameter {
        Time,
        Scope,
        Quality,
        Resources
    };

    void bindEvents();

    // The propagation of a slider move in simulation mode.
    void Propagate(TParameter Moved, QObject *Sender);
    void RecomputeParameter(TParameter P, TParameter Moved, QObject *Sender);
    void SolveParameter(TParameter P, QObject *Sender);
    void PositionSlider(TParameter P, QObject *Sender);
    bool LeftLimit(TParameter P) const;
    void SetToLimit(TParameter P);
    bool IsLocked(TParameter P) const;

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
    bool m_placed = false;
};
