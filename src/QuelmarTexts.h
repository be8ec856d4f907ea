#pragma once

#include <QString>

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

} // namespace Quelmar::Texts
