#pragma once

#include "QuelmarEstimateFile.h"

#include <QList>
#include <QString>

#include <type_traits>

namespace QuelmarTest {

// The estimate's fields one by one, from the lists that the state, the file
// and the window use: a test that walks them covers a field added later too.
struct TEstimateField {
    QString name; // as the file names it, "state.NumberOfLocks", "controls.TimeTb"
    bool kept;    // the file keeps it (the guard flags it does not)
};

// Changes one value to another that every reader accepts: a flag flips, a
// number or a date moves by a little, a text gets a letter.
template <typename T>
void ChangeValue(T &value)
{
    if constexpr (std::is_same_v<T, bool>)
        value = !value;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        value = value == 0 ? 1 : value - 1;
    else if constexpr (std::is_same_v<T, float>)
        value = value == 0 ? 0.5f : value - 0.25f;
    else if constexpr (std::is_same_v<T, double>)
        value += 1.25;
    else if constexpr (std::is_same_v<T, QString>)
        value += value.isEmpty() || value.back() != u'7' ? QStringLiteral("7") : QStringLiteral("8");
    else if constexpr (std::is_same_v<T, Quelmar::TSliderControl>)
        ChangeValue(value.value), ChangeValue(value.enabled);
    else if constexpr (std::is_same_v<T, Quelmar::TDateControl>)
        ChangeValue(value.value), ChangeValue(value.enabled);
    else if constexpr (std::is_same_v<T, Quelmar::TRangeControl>)
        ChangeValue(value.text), ChangeValue(value.enabled);
    else
        static_assert(!sizeof(T), "a kind of field without a change");
}

// Calls f(field, value) for every field of the state and the controls, in the
// lists' order.
template <typename E, typename F>
void ForEachEstimateField(E &estimate, F &&f)
{
    Quelmar::ForEachStateField(estimate.state, [&](const char *name, auto &value, Quelmar::TStateKind kind) {
        f(TEstimateField{QStringLiteral("state.") + QLatin1String(name), kind != Quelmar::TStateKind::Guard}, value);
    });
    Quelmar::ForEachControlField(estimate.controls, [&](const char *name, auto &value, Quelmar::TControlKind) {
        f(TEstimateField{QStringLiteral("controls.") + QLatin1String(name), true}, value);
    });
}

// The estimate with the field at that place in the lists changed.
inline Quelmar::TEstimate WithFieldChanged(Quelmar::TEstimate estimate, int index)
{
    int i = 0;
    ForEachEstimateField(estimate, [&](const TEstimateField &, auto &value) {
        if (i++ == index)
            ChangeValue(value);
    });
    return estimate;
}

inline QList<TEstimateField> EstimateFields()
{
    QList<TEstimateField> fields;
    const Quelmar::TEstimate estimate;
    ForEachEstimateField(estimate, [&](const TEstimateField &field, const auto &) { fields << field; });
    return fields;
}

} // namespace QuelmarTest
