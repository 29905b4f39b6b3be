#include "pot/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace pot {

namespace {

// From this magnitude on every double is a whole number, so rounding to decimals changes nothing.
constexpr double WholeFrom = 4503599627370496.0; // 2^52
constexpr std::size_t WholeDigits = 16;          // digits of the largest number below WholeFrom
constexpr std::size_t SignAndPoint = 2;

// Magnitudes shown without an exponent.
constexpr double FixedFrom = 1e-5;
constexpr double FixedBelow = 1e15;

// A NaN has no nearest integer; it converts to 0.
template <typename Integer> Integer SaturatingRound(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double rounded = RoundHalfEven(value, 0);
    if (rounded <= std::numeric_limits<Integer>::min()) {
        return std::numeric_limits<Integer>::min();
    }
    if (rounded >= std::numeric_limits<Integer>::max()) {
        return std::numeric_limits<Integer>::max();
    }
    return static_cast<Integer>(rounded);
}

} // namespace

// The fixed-point text of the exact binary value decides the rounding, so a double counts as a
// half only when it is one exactly (100.125 is, the stored 1.005 is not). Negative decimals count
// as none.
double RoundHalfEven(double value, int decimals) {
    if (!std::isfinite(value) || std::fabs(value) >= WholeFrom) {
        return value;
    }
    decimals = std::max(decimals, 0);
    std::string text(SignAndPoint + WholeDigits + static_cast<std::size_t>(decimals), '\0');
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value,
                                       std::chars_format::fixed, decimals);
    double rounded = value;
    std::from_chars(text.data(), written.ptr, rounded);
    return rounded;
}

std::int16_t ToInt16(double value) {
    return SaturatingRound<std::int16_t>(value);
}

std::int32_t ToInt32(double value) {
    return SaturatingRound<std::int32_t>(value);
}

// The shortest digits that read back as the same double: a value rounded to n decimals shows at
// most n decimals.
std::string GetNumberText(double value) {
    if (value == 0) {
        value = 0; // a negative zero reads as zero
    }
    const double magnitude = std::fabs(value);
    const bool fixed = value == 0 || (magnitude >= FixedFrom && magnitude < FixedBelow);
    char digits[32];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value,
                      fixed ? std::chars_format::fixed : std::chars_format::scientific);
    std::string text(digits, written.ptr);
    if (text.front() != '-') {
        text.insert(text.begin(), ' ');
    }
    return text;
}

} // namespace pot
