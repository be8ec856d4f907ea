#pragma once

#include "QuelmarDates.h"
#include "QuelmarText.h"

#include <QString>

#include <cstdint>

// The texts of the main window that change with the mode or the locks. The
// window's description leaves them empty; the start-up sequence writes them.
namespace Quelmar::Texts {

inline QString CalibrateInfo() { return QStringLiteral("Calibrate sliders according to estimates and other parameters"); }
inline QString SimulateInfo() { return QStringLiteral("Simulate by moving sliders up and down"); }
inline QString UnlockInfo() { return QStringLiteral("Unlock exactly two sliders to simulate"); }

// The four sliders' hints, in the order Time, Scope, Quality, Resources.
struct TSliderHints {
    QString time, scope, quality, resources;
};

inline TSliderHints CalibrationHints()
{
    return {QStringLiteral("Move slider up or down to set the time plan based on estimates"),
            QStringLiteral("Move slider up or down to set the scope based on estimates"),
            QStringLiteral("Move slider up or down to set the percentage of time used on quality activities"),
            QStringLiteral("Move slider up or down to set the number of resources working on scope and quality")};
}

inline TSliderHints SimulationHints()
{
    return {QStringLiteral("Simulate changes to time plan by moving slider up or down"),
            QStringLiteral("Simulate changes to scope by moving slider up or down"),
            QStringLiteral("Simulate changes to quality percentage by moving slider up or down"),
            QStringLiteral("Simulate changes to resource plan by moving slider up or down")};
}

// Quantities with their units, as assistive technologies read them (the
// percentage: SpokenPercentage): "30.0 FTE", "93 days, ends 6/1/2024".
inline QString FTE(float fte) { return FormatFTE(fte) + QStringLiteral(" FTE"); }
inline QString Days(std::int64_t days)
{
    return IntToStr(days) + (days == 1 || days == -1 ? QStringLiteral(" day") : QStringLiteral(" days"));
}
inline QString DaysEnding(std::int64_t days, TDate end) { return Days(days) + QStringLiteral(", ends ") + DateToStr(end); }

// What a slider's mark stands for in simulation mode.
inline QString CalibratedAt(const QString &quantity) { return QStringLiteral("calibrated at ") + quantity; }

} // namespace Quelmar::Texts
