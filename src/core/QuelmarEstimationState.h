#pragma once

#include "QuelmarDates.h"

#include <QString>

#include <cstdint>
#include <type_traits>

namespace Quelmar {

// What a field of the estimation state holds, which fixes its type and how the
// estimate file writes and checks it.
enum class TStateKind {
    Flag,      // bool
    Count,     // std::int32_t
    LockCount, // std::int32_t, 0 to 4
    Date,      // TDate, any day the program reaches
    StartDate, // TDate, within the years the date edits show
    Single,    // float
    Position,  // float, a slider's value: 0 to 100
    Real,      // double
    Text,      // QString, as long as an edit holds
    Guard,     // bool, False between two events: no file keeps it
};

template <TStateKind K>
struct TStateType;
template <>
struct TStateType<TStateKind::Flag> {
    using Type = bool;
};
template <>
struct TStateType<TStateKind::Guard> {
    using Type = bool;
};
template <>
struct TStateType<TStateKind::Count> {
    using Type = std::int32_t;
};
template <>
struct TStateType<TStateKind::LockCount> {
    using Type = std::int32_t;
};
template <>
struct TStateType<TStateKind::Date> {
    using Type = TDate;
};
template <>
struct TStateType<TStateKind::StartDate> {
    using Type = TDate;
};
template <>
struct TStateType<TStateKind::Single> {
    using Type = float;
};
template <>
struct TStateType<TStateKind::Position> {
    using Type = float;
};
template <>
struct TStateType<TStateKind::Real> {
    using Type = double;
};
template <>
struct TStateType<TStateKind::Text> {
    using Type = QString;
};

// The one list of the estimation state's fields, in order: the struct, the
// estimate file, the window's capture and restore and every comparison of two
// states are made from it, so a field added here reaches all of them.
// clang-format off
#define QUELMAR_ESTIMATION_STATE_FIELDS(X) \
    X(Flag, Calibrating) \
    X(Flag, Simulating) \
    X(LockCount, NumberOfLocks) \
    X(Date, EndOfScaleDt) \
    X(Count, PT_ProjectDuration) \
    X(Date, DateSelectedDt) \
    X(Count, CalibratedProjectDuration) \
    X(Date, CalibratedDateSelectedDt) \
    X(StartDate, CalibratedFromDateDt) \
    X(Date, CalibratedToDateDt) \
    X(Position, CalibratedTimePosition) \
    X(Guard, UserMovingTimeSlider) \
    X(Count, PT_ScopePercentage) \
    X(Count, CalibratedScopePercentage) \
    X(Position, CalibratedScopePosition) \
    X(Count, PT_QualityPercentage) \
    X(Text, QualityDescription) \
    X(Count, CalibratedQualityPercentage) \
    X(Text, CalibratedQualityDescription) \
    X(Position, CalibratedQualityPosition) \
    X(Single, ResourcesLowFTE) \
    X(Single, ResourcesHiFTE) \
    X(Single, ResourcesMiddleFTE) \
    X(Single, ResourcesQualityPart) \
    X(Single, ResourcesProgressPart) \
    X(Single, ResourcesProgressPercentage) \
    X(Single, PT_ResourcesTotalFTE) \
    X(Single, CalibratedResourcesLowFTE) \
    X(Single, CalibratedResourcesHiFTE) \
    X(Single, CalibratedResourcesMiddleFTE) \
    X(Single, CalibratedResourcesInFTE) \
    X(Position, CalibratedBudgetPosition) \
    X(Count, TotalWorkdays) \
    X(Count, TotalWorkdaysHigh) \
    X(Single, EfficiencyFactor) \
    X(Real, PT_CalibrationFactorReal) \
    X(Guard, SimulationStarted) \
    X(Guard, FormIsCreating) \
    X(Guard, LocksAreChanging)
// clang-format on

// The estimation state of the main window: the mode, the project triangle with
// its derived values, the calibration snapshot and the four guard flags. Plain
// data, so that the estimate file can read and write it without the window.
struct TEstimationState {
#define QUELMAR_STATE_MEMBER(kind, name) TStateType<TStateKind::kind>::Type name{};
    QUELMAR_ESTIMATION_STATE_FIELDS(QUELMAR_STATE_MEMBER)
#undef QUELMAR_STATE_MEMBER
};

// Calls f(name, field, kind) for every field in the order of the list; S is
// TEstimationState or const TEstimationState.
template <typename S, typename F>
void ForEachStateField(S &state, F &&f)
{
    static_assert(std::is_same_v<std::remove_const_t<S>, TEstimationState>);
#define QUELMAR_STATE_VISIT(kind, name) f(#name, state.name, TStateKind::kind);
    QUELMAR_ESTIMATION_STATE_FIELDS(QUELMAR_STATE_VISIT)
#undef QUELMAR_STATE_VISIT
}

// The state with its guard flags taken from another one: between two events
// they are down, and writing a state into the window leaves them as they are.
inline TEstimationState WithGuardsOf(TEstimationState state, const TEstimationState &guards)
{
#define QUELMAR_STATE_GUARD(kind, name)                  \
    if constexpr (TStateKind::kind == TStateKind::Guard) \
        state.name = guards.name;
    QUELMAR_ESTIMATION_STATE_FIELDS(QUELMAR_STATE_GUARD)
#undef QUELMAR_STATE_GUARD
    return state;
}

} // namespace Quelmar
