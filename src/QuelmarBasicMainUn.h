#pragma once

#include "QuelmarDates.h"
#include "QuelmarEstimateFile.h"
#include "QuelmarEstimationState.h"
#include "ui_QuelmarBasicMainUn.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class TQuelmarMainFm;
class TQuelmarHelpFm;
class TQuelmarDocument;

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
    using TState = Quelmar::TEstimationState;
    const TState &State() const { return S; }

    // The estimate as a file keeps it, and back: opening writes the parameters
    // through the same path as Reset, with every handler kept out, then the
    // rest of the state and the controls as they were.
    Quelmar::TEstimate Capture() const;
    void Restore(const Quelmar::TEstimate &estimate);
    // A range typed into the edit that has the focus is checked as leaving it
    // would; false when it is refused.
    bool CheckTypedRange();

    // The file menu, the title and the unsaved changes of the estimate.
    TQuelmarDocument &Document() const { return *m_document; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum class TParameter { Time, Scope, Quality, Resources };

    void bindEvents();

    // The propagation of a slider move in simulation mode.
    void Propagate(TParameter Moved, QObject *Sender);
    void RecomputeParameter(TParameter P, TParameter Moved, QObject *Sender);
    void SolveParameter(TParameter P, QObject *Sender);
    void PositionSlider(TParameter P, QObject *Sender);
    bool LeftLimit(TParameter P) const;
    void SetToLimit(TParameter P);
    bool IsLocked(TParameter P) const;

    // A new end of the resources range typed into the edit being left; false
    // when the range is refused.
    bool TakeTypedRange(Quelmar::TEdit *left);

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
    bool m_placed = false;
    TQuelmarDocument *m_document = nullptr;
};
