/*
 * Checks what RefreshDisplay draws from a reset pot's state: the text read-outs, the five level
 * lamps, the level bar and whether the status line is rewritten. Each test starts from the
 * ResetPot fixture, sets water grams, heat or temperature directly (or through SetContents), then
 * calls RefreshDisplay and reads the window record. Parameterised suites pin the exact edges: each
 * lamp's threshold, the bar's rounding and clamping, the status branch's boundaries, and the
 * read-outs' rounding and formatting.
 */
#include "pot/core/PotAppearance.h"
#include "pot/core/PotConstants.h"
#include "pot/core/PotTexts.h"
#include "tests/pot/ResetPot.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

namespace {

using namespace pot;
using pot_tests::LevelBarMax;
using pot_tests::ResetPot;

// Grams at which each of the five level lamps lights, lowest lamp first; the Sensor suite indexes
// this array by lamp number.
constexpr std::array<double, 5> SensorGrams = {2714.336052701579, 5428.672105403158,
                                               8143.008158104735, 10857.344210806315,
                                               12893.096250332497};

// Marks the line so that a following UpdateStatus shows by clearing it.
constexpr std::string_view DirectText = MsgLiquidNotEmpty;

class Display : public ResetPot {
protected:
    // Plants a known text so the test can tell whether RefreshDisplay rewrote the status line or
    // left it alone.
    void RefreshWithDirectText() {
        pot.Window.StatusText = DirectText;
        pot.RefreshDisplay();
    }

    // Counts only lamps whose look is Lit, so lamps in any other look count as out.
    int LitSensors() const {
        int lit = 0;
        for (const Lamp& lamp : pot.Window.Check_WaterLevel) {
            lit += lamp.Look == LampLook::Lit ? 1 : 0;
        }
        return lit;
    }
};

// Reset leaves 0 g, so every lamp is out and the bar is at 0, while the temperature and heat
// read-outs show the reset's starting heat.
TEST_F(Display, AfterAResetShowsTheEmptyPotAtRoomTemperature) {
    EXPECT_EQ(pot.Window.Label_WaterQuantity, " 0 cm");
    EXPECT_EQ(pot.Window.Label_LastTime, " 0 秒");
    EXPECT_EQ(pot.Window.Label_Temperature, " 20.5 ℃");
    EXPECT_EQ(pot.Window.Label_HeatQuantity, " 24020.7 cal");
    EXPECT_EQ(pot.Window.WaterLevel.Value, 0);
    for (const Lamp& lamp : pot.Window.Check_WaterLevel) {
        EXPECT_EQ(lamp.Look, LampLook::Unlit);
    }
}

class Sensor : public Display, public ::testing::WithParamInterface<std::size_t> {};

// A sensor is lit from its threshold on; the lit ones run unbroken from the lowest.
TEST_P(Sensor, LightsFromItsThresholdOn) {
    // k runs over 0 to 4 (see the instantiation), one case per lamp.
    const std::size_t k = GetParam();
    pot.State.WaterQuantity = SensorGrams[k];
    pot.RefreshDisplay();
    EXPECT_EQ(LitSensors(), static_cast<int>(k) + 1);
    EXPECT_EQ(pot.Window.Check_WaterLevel[k].Look, LampLook::Lit);

    // nextafter towards zero gives the largest double below the threshold; lamp k must go out
    // there, so the comparison is from the threshold on, with no tolerance.
    pot.State.WaterQuantity = std::nextafter(SensorGrams[k], 0.0);
    pot.RefreshDisplay();
    EXPECT_EQ(LitSensors(), static_cast<int>(k));
    EXPECT_EQ(pot.Window.Check_WaterLevel[k].Look, LampLook::Unlit);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, Sensor, ::testing::Range<std::size_t>(0, 5));

// The lamp compares exact grams while the read-out rounds to hundredths of a centimetre, so
// 2714.33 g puts the lamp out but still reads " 6 cm".
TEST_F(Display, FirstSensorAgainstTheLevelReadOut) {
    pot.State.WaterQuantity = 2714.336052701579;
    pot.RefreshDisplay();
    EXPECT_EQ(pot.Window.Check_WaterLevel[0].Look, LampLook::Lit);
    EXPECT_EQ(pot.Window.Label_WaterQuantity, " 6 cm");
    pot.State.WaterQuantity = 2714.33;
    pot.RefreshDisplay();
    EXPECT_EQ(pot.Window.Check_WaterLevel[0].Look, LampLook::Unlit);
    EXPECT_EQ(pot.Window.Label_WaterQuantity, " 6 cm");
}

// One bar case: Name becomes the test's name suffix, Grams is the water set, and Bar is the
// expected bar value.
struct BarCase {
    const char* Name;
    double Grams;
    float Bar;
};

class LevelBar : public Display, public ::testing::WithParamInterface<BarCase> {};

// Hundredths of a centimetre, halves to even, held within the bar's range.
TEST_P(LevelBar, ShowsTheLevelInHundredths) {
    pot.State.WaterQuantity = GetParam().Grams;
    pot.RefreshDisplay();
    EXPECT_EQ(pot.Window.WaterLevel.Value, GetParam().Bar);
}

// HalfToEven: 0.125 cm is 12.5 hundredths, which rounds to the even 12. The capacity and
// above-capacity cases both stop at LevelBarMax, and -100 g stops at 0.
INSTANTIATE_TEST_SUITE_P(Cases, LevelBar,
                         ::testing::Values(BarCase{"NearlyEmpty", 19.99, 4},
                                           BarCase{"HalfToEven", 0.125 * PotArea, 12},
                                           BarCase{"AtCapacity", PotCapacity, LevelBarMax},
                                           BarCase{"AboveCapacity", 31.25 * PotArea, LevelBarMax},
                                           BarCase{"NegativeRestsAtTheMinimum", -100, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Unlike the bar, the read-out is not clamped: 31.25 cm is shown as it is.
TEST_F(Display, AboveCapacityTheReadOutStillShowsTheLevel) {
    pot.State.WaterQuantity = 31.25 * PotArea;
    pot.RefreshDisplay();
    EXPECT_EQ(pot.Window.Label_WaterQuantity, " 31.25 cm");
}

// Line is the status text expected after RefreshWithDirectText: empty when the line was cleared,
// DirectText when it was kept.
struct BranchCase {
    const char* Name;
    double Grams;
    double Kelvin;
    std::string_view Line;
};

class ClosingBranch : public Display, public ::testing::WithParamInterface<BranchCase> {};

// Nearly empty or too hot: the full status refresh; otherwise only the picture, and the line
// keeps its text.
TEST_P(ClosingBranch, RefreshesTheStatusOnlyWhenEmptyOrTooHot) {
    const BranchCase& c = GetParam();
    SetContents(c.Grams, c.Kelvin);
    // Confirms that SetContents yields this exact temperature, so the danger boundary is tested at
    // the intended value.
    ASSERT_EQ(pot.GetTemperature(), c.Kelvin);
    RefreshWithDirectText();
    EXPECT_EQ(pot.Window.StatusText, c.Line);
}

// Together the cases place the edges: below 20 g the line is cleared, 20 g keeps it; 423.15 K
// raises AlarmOverheat, 423.1 K keeps it.
INSTANTIATE_TEST_SUITE_P(Cases, ClosingBranch,
                         ::testing::Values(BranchCase{"NearlyEmpty", 19.99, 300, ""},
                                           BranchCase{"Exactly20g", 20, 300, DirectText},
                                           BranchCase{"AtDangerTemperature", 500, 423.15,
                                                      AlarmOverheat},
                                           BranchCase{"JustBelowDanger", 500, 423.1, DirectText}),
                         [](const auto& info) { return std::string(info.param.Name); });

// At the danger temperature, with the lid open and the pump running, the pump alarm is the one
// shown, so it is checked before overheat.
TEST_F(Display, PumpWithLidOpenComesBeforeOverheat) {
    SetContents(500, 423.15);
    pot.State.TopOpen = true;
    pot.State.SupplyOut = true;
    pot.RefreshDisplay();
    EXPECT_EQ(pot.Window.StatusText, AlarmPumpWithTopOpen);
}

// Even when the status line is left alone, the refresh still sets Appearance, here to PotOpened.
TEST_F(Display, TheOtherBranchStillRunsTheAppearance) {
    SetContents(500, 300);
    pot.State.TopOpen = true;
    RefreshWithDirectText();
    EXPECT_EQ(pot.State.Appearance, PotOpened);
    EXPECT_EQ(pot.Window.StatusText, DirectText);
}

// Label is a pointer to the PotWindowState string to check, so one test body covers all four
// read-outs.
struct ReadOutCase {
    const char* Name;
    double Grams;
    double Kelvin; // 0: keep the reset's heat
    double Heat;   // 0: keep
    double Seconds;
    std::string PotWindowState::*Label;
    const char* Expected;
};

class ReadOut : public Display, public ::testing::WithParamInterface<ReadOutCase> {};

// Grams are set first so that SetContents, when used, works from them; Heat is applied after it
// and overrides.
TEST_P(ReadOut, RoundsHalvesToEvenAndDropsTrailingZeros) {
    const ReadOutCase& c = GetParam();
    pot.State.WaterQuantity = c.Grams;
    if (c.Kelvin != 0) {
        SetContents(c.Grams, c.Kelvin);
    }
    if (c.Heat != 0) {
        pot.State.HeatQuantity = c.Heat;
    }
    pot.State.LastTime = c.Seconds;
    pot.RefreshDisplay();
    EXPECT_EQ(pot.Window.*c.Label, c.Expected);
}

// Heat shows hundredths and time whole seconds, both halving to even. The level drops trailing
// zeros. The temperature shows tenths: 269.69 K is -3.46 ℃, shown as "-3.5". Negative values
// replace the leading space with the minus sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOut,
    ::testing::Values(
        ReadOutCase{"HeatHalfDown", 0, 0, 100.125, 0, &PotWindowState::Label_HeatQuantity,
                    " 100.12 cal"},
        ReadOutCase{"HeatHalfUp", 0, 0, 100.375, 0, &PotWindowState::Label_HeatQuantity,
                    " 100.38 cal"},
        ReadOutCase{"TimeHalfDown", 0, 0, 0, 2.5, &PotWindowState::Label_LastTime, " 2 秒"},
        ReadOutCase{"TimeHalfUp", 0, 0, 0, 3.5, &PotWindowState::Label_LastTime, " 4 秒"},
        ReadOutCase{"LevelTrailingZero", 12.3 * PotArea, 0, 0, 0,
                    &PotWindowState::Label_WaterQuantity, " 12.3 cm"},
        ReadOutCase{"LevelTwoDecimals", 12.34 * PotArea, 0, 0, 0,
                    &PotWindowState::Label_WaterQuantity, " 12.34 cm"},
        ReadOutCase{"WholeTemperature", 1000, 373.15, 0, 0, &PotWindowState::Label_Temperature,
                    " 100 ℃"},
        ReadOutCase{"NegativeTemperature", 0, 269.69, 0, 0, &PotWindowState::Label_Temperature,
                    "-3.5 ℃"},
        ReadOutCase{"NegativeLevel", -0.5 * PotArea, 0, 0, 0, &PotWindowState::Label_WaterQuantity,
                    "-0.5 cm"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
