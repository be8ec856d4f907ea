#include "QuelmarNumbers.h"

#include "QuelmarErrors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Quelmar {

namespace {

// 2^63 and -2^63 as doubles: the first double outside the 64-bit range and
// the lowest double inside it.
constexpr double kTwoPow63 = 9223372036854775808.0;
constexpr double kMinusTwoPow63 = -9223372036854775808.0;
// From 2^52 on every double is a whole number.
constexpr double kTwoPow52 = 4503599627370496.0;

// A whole-number double converted to 64 bits, or kInvalidInteger when it does
// not fit. The cast only runs for values inside the range.
std::int64_t WholeToInt64(double whole)
{
    if (whole >= kMinusTwoPow63 && whole < kTwoPow63)
        return static_cast<std::int64_t>(whole);
    return kInvalidInteger;
}

} // namespace

std::int64_t Round(double x)
{
    if (!std::isfinite(x))
        return kInvalidInteger;
    double r = x;
    if (std::fabs(x) < kTwoPow52) {
        const double t = std::trunc(x);
        const double fraction = std::fabs(x - t); // exact below 2^52
        r = t;
        const bool tOdd = std::fmod(t, 2.0) != 0.0;
        if (fraction > 0.5 || (fraction == 0.5 && tOdd))
            r = t + (x < 0.0 ? -1.0 : 1.0);
    }
    return WholeToInt64(r);
}

std::int64_t Trunc(double x)
{
    if (!std::isfinite(x))
        return kInvalidInteger;
    return WholeToInt64(std::trunc(x));
}

std::int32_t Div32(std::int32_t a, std::int32_t b)
{
    if (b == 0)
        throw EDivByZero();
    if (b == -1)
        return Sub32(0, a); // wraps for the minimum
    return a / b;
}

std::int64_t Div64(std::int64_t a, std::int64_t b)
{
    if (b == 0)
        throw EDivByZero();
    if (b == -1)
        return Sub64(0, a);
    return a / b;
}

float ToSingle(double x)
{
    // Halfway between the largest single and 2^128: from here on the nearest
    // single (ties to even) is the infinity.
    constexpr double kOverflowEdge = 0x1.ffffffp127;
    constexpr double kFltMax = static_cast<double>(std::numeric_limits<float>::max());
    if (std::isnan(x))
        return std::copysign(std::numeric_limits<float>::quiet_NaN(), std::signbit(x) ? -1.0f : 1.0f);
    const double a = std::fabs(x);
    if (a >= kOverflowEdge)
        return std::copysign(std::numeric_limits<float>::infinity(), std::signbit(x) ? -1.0f : 1.0f);
    if (a > kFltMax)
        return std::copysign(std::numeric_limits<float>::max(), std::signbit(x) ? -1.0f : 1.0f);
    return static_cast<float>(x);
}

float Log10(float x)
{
    // Slightly above 1/ln 10, so that an exact power of ten never comes out
    // below its exponent.
    constexpr float kInvLn10 = 0.4342944920063019f;
    return ToSingle(std::log(static_cast<double>(x)) * static_cast<double>(kInvLn10));
}

float Power(float base, float exponent)
{
    if (exponent == 0.0f)
        return 1.0f;
    if (base == 0.0f && exponent > 0.0f)
        return 0.0f;
    const double e = static_cast<double>(exponent);
    if (std::trunc(e) == e && std::fabs(e) <= 2147483647.0) {
        // |e| is below 2^31 here, so the cast is in range.
        std::uint32_t n = static_cast<std::uint32_t>(std::fabs(e));
        double square = static_cast<double>(base);
        float result = 1.0f;
        while (n != 0) {
            if ((n & 1u) != 0)
                result = ToSingle(static_cast<double>(result) * square);
            n >>= 1;
            if (n != 0)
                square *= square;
        }
        if (e < 0.0)
            result = ToSingle(1.0 / static_cast<double>(result));
        return result;
    }
    if (base > 0.0f)
        return ToSingle(std::exp(e * std::log(static_cast<double>(base))));
    // A negative base with a fractional exponent, zero to a fractional
    // negative power, NaNs: whatever IEEE pow gives (NaN, an infinity).
    return ToSingle(std::pow(static_cast<double>(base), e));
}

std::int32_t GrownWorkdaysScale(std::int32_t total)
{
    constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
    const std::int32_t digitsLessOne = Low32(Trunc(Log10(static_cast<float>(total))));
    const std::int64_t leadingPower = Trunc(Power(10.0f, static_cast<float>(digitsLessOne)));
    const std::int64_t grown = Mul64(Div64(Mul64(2, total), leadingPower), leadingPower);
    return static_cast<std::int32_t>(std::min(grown, kInt32Max));
}

} // namespace Quelmar
