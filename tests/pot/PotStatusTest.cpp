/*
 * Checks UpdateStatus on a freshly reset pot. Each inside-state lamp follows its own flag, and the
 * first alarm that holds replaces the caller's text. The call ends by running the appearance
 * machine. SetLamp is also tested on its own, and a reset with the lock on is checked through the
 * lamps and the status line. ResetPot supplies the pot and SetContents, which sets the liquid's
 * grams and temperature.
 */
#include "pot/core/PotAppearance.h"
#include "pot/core/PotTexts.h"
#include "tests/pot/ResetPot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

using namespace pot;
using pot_tests::ResetPot;

// Any non-empty pot message serves; it is what the status line must keep when no alarm holds.
constexpr std::string_view CallerText = MsgTopClosedWhileFilling;

class Status : public ResetPot {};

TEST_F(Status, SetLampLightsForAnyValueButZero) {
    // Both int16 extremes are included; the second SetLamp on an already lit lamp checks that it
    // stays lit rather than toggling.
    for (const std::int16_t lit : {1, -1, 2, 32767, -32768}) {
        Lamp lamp;
        pot.SetLamp(lamp, lit);
        EXPECT_EQ(lamp.Look, LampLook::Lit) << lit;
        EXPECT_TRUE(lamp.HasBorder());
        pot.SetLamp(lamp, lit);
        EXPECT_EQ(lamp.Look, LampLook::Lit) << lit;
    }
    Lamp lamp;
    pot.SetLamp(lamp, 0);
    EXPECT_EQ(lamp.Look, LampLook::Unlit);
    EXPECT_FALSE(lamp.HasBorder());
}

struct LampCase {
    const char* Name;
    // Member pointers pair a state flag with its lamp, so one test body covers all six lamps.
    bool PotState::*Flag;
    Lamp PotWindowState::*Shown;
};

class InsideLamp : public ResetPot, public ::testing::WithParamInterface<LampCase> {};

// Each inside-state lamp shows its own flag and no other.
TEST_P(InsideLamp, ShowsItsFlag) {
    const LampCase& c = GetParam();
    pot.State.*c.Flag = true;
    pot.UpdateStatus("");
    // All six lamps are checked, so a flag that also lit a neighbouring lamp would fail.
    const Lamp PotWindowState::*all[] = {
        &PotWindowState::Check_TopOpen,     &PotWindowState::Check_SupplyOut,
        &PotWindowState::Label_WaterSupply, &PotWindowState::Check_HeaterOn,
        &PotWindowState::Check_Lock,        &PotWindowState::Check_HeaterPowerSupply};
    for (const auto lamp : all) {
        const LampLook expected = lamp == c.Shown ? LampLook::Lit : LampLook::Unlit;
        EXPECT_EQ((pot.Window.*lamp).Look, expected);
    }
    // Clearing the flag again shows that the lamp follows the flag both ways.
    pot.State.*c.Flag = false;
    pot.UpdateStatus("");
    EXPECT_EQ((pot.Window.*c.Shown).Look, LampLook::Unlit);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, InsideLamp,
    ::testing::Values(LampCase{"TopOpen", &PotState::TopOpen, &PotWindowState::Check_TopOpen},
                      LampCase{"SupplyOut", &PotState::SupplyOut, &PotWindowState::Check_SupplyOut},
                      LampCase{"WaterSupplyOn", &PotState::WaterSupplyOn,
                               &PotWindowState::Label_WaterSupply},
                      LampCase{"HeaterOn", &PotState::HeaterOn, &PotWindowState::Check_HeaterOn},
                      LampCase{"TopLock", &PotState::TopLock, &PotWindowState::Check_Lock},
                      LampCase{"HeaterPowerSupply", &PotState::HeaterPowerSupply,
                               &PotWindowState::Check_HeaterPowerSupply}),
    [](const auto& info) { return std::string(info.param.Name); });

struct AlarmCase {
    const char* Name;
    bool TopOpen;
    bool SupplyOut;
    bool HeaterOn;
    bool HeaterPowerSupply;
    double Grams;
    double Kelvin;
    std::string_view Expected;
};

class Alarm : public ResetPot, public ::testing::WithParamInterface<AlarmCase> {};

// The first alarm that holds is written over the caller's text; with none the text stays.
TEST_P(Alarm, FirstThatHoldsIsShown) {
    const AlarmCase& c = GetParam();
    SetContents(c.Grams, c.Kelvin);
    // The ASSERT makes sure the requested Kelvin comes back exactly, so the 423.15 and 423.1 cases
    // really sit on and just under the threshold.
    ASSERT_EQ(pot.GetTemperature(), c.Kelvin);
    pot.State.TopOpen = c.TopOpen;
    pot.State.SupplyOut = c.SupplyOut;
    pot.State.HeaterOn = c.HeaterOn;
    pot.State.HeaterPowerSupply = c.HeaterPowerSupply;
    pot.UpdateStatus(CallerText);
    EXPECT_EQ(pot.Window.StatusText, c.Expected);
}

// Order by case: pump with the lid open wins even at 435 K and 10 g, where overheating and dry
// heating also hold. Overheating from 423.15 K wins over the heater with the lid open, which wins
// over dry heating. Dry heating needs HeaterOn and under 20 g, so 19.9 g alarms and 20 g does not.
// Heater power without HeaterOn raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Order, Alarm,
    ::testing::Values(
        AlarmCase{"PumpWithLidOpenComesFirst", true, true, true, false, 10, 435,
                  AlarmPumpWithTopOpen},
        AlarmCase{"OverheatWithPump", false, true, false, false, 500, 430, AlarmOverheat},
        AlarmCase{"OverheatAtExactlyDanger", false, true, false, false, 500, 423.15, AlarmOverheat},
        AlarmCase{"NoneJustBelowDanger", false, true, false, false, 500, 423.1, CallerText},
        AlarmCase{"OverheatBeforeHeaterWithLidOpen", true, false, true, false, 500, 430,
                  AlarmOverheat},
        AlarmCase{"HeaterWithLidOpen", true, false, true, false, 500, 350, AlarmHeaterWithTopOpen},
        AlarmCase{"HeaterWithLidOpenBeforeDryHeating", true, false, true, false, 10, 350,
                  AlarmHeaterWithTopOpen},
        AlarmCase{"DryHeating", false, false, true, false, 19.9, 300, AlarmDryHeating},
        AlarmCase{"NoDryHeatingAtExactly20g", false, false, true, false, 20, 300, CallerText},
        AlarmCase{"PowerAloneIsNoHeating", false, false, false, true, 10, 300, CallerText}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Status, EmptyTextWithoutAlarmClearsADirectText) {
    pot.State.WaterQuantity = 100;
    pot.SelectOption2(); // refused: a direct text stands on the line
    ASSERT_EQ(pot.Window.StatusText, MsgLiquidNotEmpty);
    // An empty caller text is written when no alarm holds, so it clears the refusal text instead
    // of being skipped.
    pot.UpdateStatus("");
    EXPECT_EQ(pot.Window.StatusText, "");
}

TEST_F(Status, EndsWithTheAppearanceMachine) {
    pot.State.TopOpen = true;
    pot.UpdateStatus("");
    EXPECT_EQ(pot.State.Appearance, PotOpened);
    EXPECT_EQ(pot.Window.Picture, PotOpened);
}

TEST_F(Status, ResetWithTheLockOnShowsOnlyTheLock) {
    pot.State.TopLock = true;
    pot.State.TopOpen = true;
    pot.State.HeaterOn = true;
    pot.UpdateStatus("");
    // The reset runs after the lamps were lit, so the checks show it clears the flags and
    // refreshes the lamps, keeping only the lock lit and the status line empty.
    pot.ResetInternalState();
    EXPECT_EQ(pot.Window.Check_Lock.Look, LampLook::Lit);
    for (const Lamp* lamp :
         {&pot.Window.Check_TopOpen, &pot.Window.Check_SupplyOut, &pot.Window.Label_WaterSupply,
          &pot.Window.Check_HeaterOn, &pot.Window.Check_HeaterPowerSupply}) {
        EXPECT_EQ(lamp->Look, LampLook::Unlit);
    }
    EXPECT_EQ(pot.Window.StatusText, "");
}

} // namespace
