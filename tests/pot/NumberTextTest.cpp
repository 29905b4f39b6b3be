/*
 * Checks the pot number helpers: half-to-even rounding to a number of decimals, saturating
 * conversion to 16- and 32-bit integers, and the text form of a value. Each group is a
 * value-parameterized gtest suite fed from a table whose Name field becomes the test's name.
 * Single tests cover infinity, NaN and the text of rounded sums.
 */
#include "pot/core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using pot::GetNumberText;
using pot::RoundHalfEven;
using pot::ToInt16;
using pot::ToInt32;

// Expected is compared with EXPECT_EQ, so the result must be exactly the double that the literal
// denotes, such as 100.12.
struct RoundingCase {
    const char* Name;
    double Value;
    int Decimals;
    double Expected;
};

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundingCase> {};

// A value exactly halfway goes to the even neighbour; anything else to the nearest.
TEST_P(RoundHalfEvenTest, RoundsToTheNearestAndExactHalvesToEven) {
    const RoundingCase& c = GetParam();
    EXPECT_EQ(RoundHalfEven(c.Value, c.Decimals), c.Expected);
}

// 100.125 and 100.375 are exact in binary, being eighths, so they are true halves: 100.125 goes
// down to the even 100.12 and 100.375 up to 100.38. 0.5000000000000001 lies just above 0.5, so it
// goes to 1. Near 1e17 doubles are 16 apart, so 1e17 + 16 has no fraction and comes back
// unchanged. A negative decimal count behaves as zero, so 7.5 goes to the even 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundHalfEvenTest,
    ::testing::Values(RoundingCase{"TwoAndAHalfDown", 2.5, 0, 2},
                      RoundingCase{"ThreeAndAHalfUp", 3.5, 0, 4},
                      RoundingCase{"NegativeHalfToEven", -2.5, 0, -2},
                      RoundingCase{"NegativeHalfUpInMagnitude", -3.5, 0, -4},
                      RoundingCase{"HundredthHalfDown", 100.125, 2, 100.12},
                      RoundingCase{"HundredthHalfUp", 100.375, 2, 100.38},
                      RoundingCase{"TenthsOfTemperature", -3.46, 1, -3.5},
                      // 1.005 and 2.675 are stored just below the half, so they round down.
                      RoundingCase{"StoredBelowHalf", 1.005, 2, 1.0},
                      RoundingCase{"StoredBelowHalfAgain", 2.675, 2, 2.67},
                      RoundingCase{"JustAboveHalf", 0.5000000000000001, 0, 1},
                      RoundingCase{"HeatOfTheEmptyPot", 24020.699880446657, 2, 24020.7},
                      RoundingCase{"WholeStaysWhole", 12.0, 2, 12.0},
                      RoundingCase{"BeyondTheFractionalRange", 1e17 + 16, 2, 1e17 + 16},
                      RoundingCase{"NegativeDecimalsCountAsNone", 7.5, -1, 8}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(RoundHalfEven, KeepsInfinityAndNan) {
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(RoundHalfEven(infinity, 2), infinity);
    EXPECT_EQ(RoundHalfEven(-infinity, 0), -infinity);
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""), 1)));
}

// Int16 and Int32 are the results expected from ToInt16 and ToInt32 for the same input, so one row
// shows where the two limits part.
struct IntegerCase {
    const char* Name;
    double Value;
    std::int16_t Int16;
    std::int32_t Int32;
};

class ToIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

// Conversions round half to even and stop at the type's limits instead of wrapping.
TEST_P(ToIntegerTest, RoundsHalfToEvenAndSaturates) {
    const IntegerCase& c = GetParam();
    EXPECT_EQ(ToInt16(c.Value), c.Int16);
    EXPECT_EQ(ToInt32(c.Value), c.Int32);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToIntegerTest,
    ::testing::Values(IntegerCase{"HalfDownToEven", 20.5, 20, 20},
                      IntegerCase{"HalfUpToEven", 21.5, 22, 22},
                      IntegerCase{"NegativeHalf", -20.5, -20, -20},
                      IntegerCase{"FractionToNearest", 9396.8, 9397, 9397},
                      IntegerCase{"Int16MaxKept", 32767.4, 32767, 32767},
                      IntegerCase{"Int16OverflowByRounding", 32767.5, 32767, 32768},
                      IntegerCase{"Int16MinKept", -32768.5, -32768, -32768},
                      IntegerCase{"BelowInt16", -40000, -32768, -40000},
                      IntegerCase{"AboveInt32", 1e10, 32767, 2147483647},
                      IntegerCase{"BelowInt32", -1e10, -32768, -2147483647 - 1},
                      IntegerCase{"Infinity", std::numeric_limits<double>::infinity(), 32767,
                                  2147483647},
                      IntegerCase{"NanIsZero", std::numeric_limits<double>::quiet_NaN(), 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TextCase {
    const char* Name;
    double Value;
    const char* Expected;
};

class GetNumberTextTest : public ::testing::TestWithParam<TextCase> {};

// A blank or a minus, then the shortest digits with a point and no grouping.
TEST_P(GetNumberTextTest, WritesSignDigitsAndNoTrailingZeros) {
    const TextCase& c = GetParam();
    EXPECT_EQ(GetNumberText(c.Value), c.Expected);
}

// Non-negative values start with a blank, and -0.0 prints as " 0". The 15-digit 123456789012345 is
// still written in full, while 1e20 and -1.5e-7 switch to an exponent of at least two digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetNumberTextTest,
    ::testing::Values(TextCase{"Fraction", 12.34, " 12.34"}, TextCase{"Whole", 15, " 15"},
                      TextCase{"Negative", -3.5, "-3.5"}, TextCase{"Zero", 0, " 0"},
                      TextCase{"NegativeZero", -0.0, " 0"},
                      TextCase{"BelowOneHasALeadingZero", 0.5, " 0.5"},
                      TextCase{"NegativeBelowOne", -0.25, "-0.25"},
                      TextCase{"TrailingZeroDropped", 12.30, " 12.3"},
                      TextCase{"WholeHasNoPoint", 100.0, " 100"},
                      TextCase{"NoGrouping", -1234567.25, "-1234567.25"},
                      TextCase{"RoundedHeat", 24020.7, " 24020.7"},
                      TextCase{"LargeStillFixed", 123456789012345.0, " 123456789012345"},
                      TextCase{"HugeWithExponent", 1e20, " 1e+20"},
                      TextCase{"TinyWithExponent", -1.5e-7, "-1.5e-07"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(GetNumberText, ShowsARoundedValueWithNoMoreDecimalsThanRounded) {
    // 0.1 + 0.2 is stored slightly above 0.3; rounding to two places gives the double 0.3, which
    // prints with no stray digits. -0.04 rounds to zero at one place and prints with no minus.
    EXPECT_EQ(GetNumberText(RoundHalfEven(0.1 + 0.2, 2)), " 0.3");
    EXPECT_EQ(GetNumberText(RoundHalfEven(-0.04, 1)), " 0");
}

} // namespace
