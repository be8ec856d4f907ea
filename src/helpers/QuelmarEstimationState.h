#pragma once

#include "QuelmarDates.h"

#include <QString>

#include <cstdint>

namespace Quelmar {

// The estimation state of the main window: the mode, the project triangle with
// its derived values, the calibration snapshot and the four guard flags. Plain
// data, so that the estimate file can read and write it without the window.
struct TEstimationState {
    bool Calibrating = false;
    bool Simulating = false;
    std::int32_t NumberOfLocks = 0;
    TDate EndOfScaleDt = 0;
    std::int32_t PT_ProjectDuration = 0;
    TDate DateSelectedDt = 0;
    std::int32_t CalibratedProjectDuration = 0;
    TDate CalibratedDateSelectedDt = 0;
    TDate CalibratedFromDateDt = 0;
    TDate CalibratedToDateDt = 0;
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

} // namespace Quelmar
