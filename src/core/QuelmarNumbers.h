#pragma once

#include <cstdint>
#include <limits>

namespace Quelmar {

// What Round and Trunc give for a NaN, an infinity or a value outside the
// 64-bit range.
inline constexpr std::int64_t kInvalidInteger = std::numeric_limits<std::int64_t>::min();

// Nearest 64-bit integer, a value exactly halfway going to the even neighbour.
std::int64_t Round(double x);
// Cut toward zero.
std::int64_t Trunc(double x);

// The low 32 bits of v as a signed integer.
constexpr std::int32_t Low32(std::int64_t v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// 32- and 64-bit integer arithmetic that wraps as the hardware does.
constexpr std::int32_t Add32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Sub32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Mul32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
constexpr std::int64_t Add64(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
constexpr std::int64_t Sub64(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
constexpr std::int64_t Mul64(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

// Integer division truncating toward zero. A zero divisor raises EDivByZero;
// the one quotient that does not fit (minimum / -1) wraps to the minimum.
std::int32_t Div32(std::int32_t a, std::int32_t b);
std::int64_t Div64(std::int64_t a, std::int64_t b);

// A double narrowed to single precision as IEEE rounding does: to the nearest
// single, an infinity beyond the single range, a NaN kept with its sign.
float ToSingle(double x);

// Single-precision logarithm and power used to grow the workdays scale.
float Log10(float x);
float Power(float base, float exponent);

// The workdays scale that a total at or above the scale (so at least 2000)
// grows to: twice the total, cut down to a multiple of the total's leading
// power of ten, which Log10 and Power find. In 64 bits, and no more than the
// 32-bit maximum for totals beyond a billion.
std::int32_t GrownWorkdaysScale(std::int32_t total);

} // namespace Quelmar
