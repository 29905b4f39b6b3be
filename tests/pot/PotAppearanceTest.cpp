/*
 * Checks how the pot's shown appearance moves between pictures. The Transition suite builds a bare
 * PotState per row and sets its heat so that GetTemperature gives the wanted kelvin; it then
 * checks one call of NextAppearance. The Appearance fixture, built on ResetPot, checks on a whole
 * pot that UpdateAppearance loads a picture only when the appearance changes. It also checks that
 * ResetInternalState reloads the closed picture even when it is already shown.
 */
#include "pot/core/PotAppearance.h"
#include "pot/core/PotPhysics.h"
#include "tests/pot/ResetPot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace pot;
using pot_tests::ResetPot;

// Kelvin reading for rows where temperature is not meant to decide anything.
constexpr double RoomReading = 293.65;

struct TransitionCase {
    const char* Name;
    std::int16_t From;
    double Grams;
    double Kelvin;
    bool TopOpen;
    bool SupplyOut;
    bool WaterSupplyOn;
    std::int16_t Expected;
};

class Transition : public ::testing::TestWithParam<TransitionCase> {};

// The first test of the row that holds decides; one transition per call.
TEST_P(Transition, TakesTheFirstTestThatHolds) {
    const TransitionCase& c = GetParam();
    // Designated initializers leave the fields not named at their defaults.
    PotState state{.SpecificHeat = 1.0,
                   .WaterSupplyOn = c.WaterSupplyOn,
                   .SupplyOut = c.SupplyOut,
                   .TopOpen = c.TopOpen,
                   .WaterQuantity = c.Grams};
    state.HeatQuantity = pot_tests::HeatForTemperature(state, c.Kelvin);
    // The heat must give back exactly the kelvin asked for, so rows placed on a threshold such as
    // 358.15 really sit on it.
    ASSERT_EQ(GetTemperature(state), c.Kelvin);
    state.Appearance = c.From;
    // Thresholds traced from the rows. From Closed, 20 g does not steam but 20.5 g does, and
    // 358.15 K is too cool. From Soaked, 373.15 K stays soaked and 374 K steams. From Steaming,
    // 19.9 g or 358.15 K falls back to Closed. ClosedHotBeforeLid steams with the lid open because
    // the heat test holds first in the Closed row. Values 0 and 8 have no row and come back
    // unchanged.
    EXPECT_EQ(NextAppearance(state), c.Expected);
}

// Names: from what, under which condition.
INSTANTIATE_TEST_SUITE_P(
    Table, Transition,
    ::testing::Values(
        TransitionCase{"ClosedAtRest", PotClosed, 0, RoomReading, false, false, false, PotClosed},
        TransitionCase{"ClosedLidBeforePump", PotClosed, 0, RoomReading, true, true, false,
                       PotOpened},
        TransitionCase{"ClosedPump", PotClosed, 500, RoomReading, false, true, false,
                       PotDispensing},
        TransitionCase{"ClosedExactly20gHot", PotClosed, 20, 360, false, false, false, PotClosed},
        TransitionCase{"ClosedAbove20gHot", PotClosed, 20.5, 360, false, false, false, PotSteaming},
        TransitionCase{"ClosedHotBeforeLid", PotClosed, 500, 360, true, true, false, PotSteaming},
        TransitionCase{"ClosedAtSteamingTemperature", PotClosed, 500, 358.15, false, false, false,
                       PotClosed},
        TransitionCase{"OpenedStaysWithPump", PotOpened, 500, RoomReading, true, true, false,
                       PotOpened},
        TransitionCase{"OpenedIgnoresHeatAndWater", PotOpened, 5, 435, true, false, false,
                       PotOpened},
        TransitionCase{"OpenedFillingStarts", PotOpened, 0, RoomReading, true, false, true,
                       PotFilling},
        TransitionCase{"OpenedFillingBeforeLidClosed", PotOpened, 0, RoomReading, false, false,
                       true, PotFilling},
        TransitionCase{"OpenedLidClosed", PotOpened, 0, RoomReading, false, false, false,
                       PotClosed},
        TransitionCase{"OpenedLidClosedHot", PotOpened, 500, 360, false, false, false, PotClosed},
        TransitionCase{"FillingStays", PotFilling, 100, RoomReading, true, true, true, PotFilling},
        TransitionCase{"FillingLidClosed", PotFilling, 100, RoomReading, false, false, true,
                       PotSoaked},
        TransitionCase{"FillingStopped", PotFilling, 100, RoomReading, true, false, false,
                       PotOpened},
        TransitionCase{"SoakedBelowBoiling", PotSoaked, 500, 373.0, false, false, false, PotSoaked},
        TransitionCase{"SoakedAtBoiling", PotSoaked, 500, 373.15, false, false, false, PotSoaked},
        TransitionCase{"SoakedAboveBoiling", PotSoaked, 500, 374, false, false, false, PotSteaming},
        TransitionCase{"SoakedAboveBoilingNearlyEmpty", PotSoaked, 10, 374, false, false, false,
                       PotSteaming},
        TransitionCase{"SoakedLidOpened", PotSoaked, 500, RoomReading, true, true, false,
                       PotOpened},
        TransitionCase{"SoakedPump", PotSoaked, 500, RoomReading, false, true, false,
                       PotDispensing},
        TransitionCase{"SoakedHasNoWayBackToClosed", PotSoaked, 0, RoomReading, false, false, false,
                       PotSoaked},
        TransitionCase{"DispensingRunsDry", PotDispensing, 10, RoomReading, true, false, false,
                       PotDispensingDry},
        TransitionCase{"DispensingAtExactly20g", PotDispensing, 20, RoomReading, false, true, false,
                       PotDispensing},
        TransitionCase{"DispensingLidOpened", PotDispensing, 500, RoomReading, true, true, false,
                       PotOpened},
        TransitionCase{"DispensingPumpStopsHot", PotDispensing, 500, 360, false, false, false,
                       PotClosed},
        TransitionCase{"DryLidOpened", PotDispensingDry, 0, RoomReading, true, true, false,
                       PotOpened},
        TransitionCase{"DryPumpStops", PotDispensingDry, 10, RoomReading, false, false, false,
                       PotClosed},
        TransitionCase{"DryNeverBackToDispensing", PotDispensingDry, 500, RoomReading, false, true,
                       false, PotDispensingDry},
        TransitionCase{"SteamingAtExactly20g", PotSteaming, 20, 360, false, false, false,
                       PotSteaming},
        TransitionCase{"SteamingBelow20g", PotSteaming, 19.9, 360, false, false, false, PotClosed},
        TransitionCase{"SteamingAtSteamingTemperature", PotSteaming, 25, 358.15, false, false,
                       false, PotClosed},
        TransitionCase{"SteamingCoolBeforeLid", PotSteaming, 500, 350, true, true, false,
                       PotClosed},
        TransitionCase{"SteamingLidOpened", PotSteaming, 500, 360, true, false, false, PotOpened},
        TransitionCase{"SteamingPump", PotSteaming, 500, 360, false, true, false, PotDispensing},
        TransitionCase{"NoneBeforeTheFirstReset", 0, 500, 360, true, true, true, 0},
        TransitionCase{"NoneAboveTheTable", 8, 500, 360, true, true, true, 8}),
    [](const auto& info) { return std::string(info.param.Name); });

// Uses the pot ResetPot has already reset, so tests start with the closed picture shown.
class Appearance : public ResetPot {};

TEST_F(Appearance, ResetShowsTheClosedPotAndLaterCallsLoadNothing) {
    EXPECT_EQ(pot.State.Appearance, PotClosed);
    EXPECT_EQ(pot.Window.Picture, PotClosed);
    // Repeated updates with nothing changed must leave the load counter where it was.
    const long loads = pot.Window.PictureLoads;
    for (int i = 0; i < 3; ++i) {
        pot.UpdateAppearance();
    }
    EXPECT_EQ(pot.Window.PictureLoads, loads);
}

TEST_F(Appearance, ResetLoadsTheClosedPictureEvenWhenItIsShown) {
    const long loads = pot.Window.PictureLoads;
    pot.ResetInternalState();
    // One more load although PotClosed is already the picture: the reset does not skip an
    // unchanged picture.
    EXPECT_EQ(pot.Window.PictureLoads, loads + 1);
    EXPECT_EQ(pot.Window.Picture, PotClosed);
}

TEST_F(Appearance, AChangeLoadsItsPictureOnce) {
    pot.State.TopOpen = true;
    const long loads = pot.Window.PictureLoads;
    pot.UpdateAppearance();
    pot.UpdateAppearance();
    EXPECT_EQ(pot.State.Appearance, PotOpened);
    EXPECT_EQ(pot.Window.Picture, PotOpened);
    // Only the first update changes the appearance, so only one load is counted.
    EXPECT_EQ(pot.Window.PictureLoads, loads + 1);
}

// A change that passes through two rows takes two calls.
TEST_F(Appearance, LidClosedWhileHotStepsThroughClosedToSteaming) {
    // 500 g at 360 K is enough water and heat to steam once the lid is shut.
    SetContents(500, 360);
    pot.State.Appearance = PotSteaming;
    pot.State.TopOpen = true;
    pot.UpdateAppearance();
    EXPECT_EQ(pot.State.Appearance, PotOpened);
    pot.State.TopOpen = false;
    // Opened goes to Closed when the lid shuts, even while hot; reaching Steaming takes the next
    // call.
    pot.UpdateAppearance();
    EXPECT_EQ(pot.State.Appearance, PotClosed);
    pot.UpdateAppearance();
    EXPECT_EQ(pot.State.Appearance, PotSteaming);
    EXPECT_EQ(pot.Window.Picture, PotSteaming);
}

TEST_F(Appearance, BeforeTheFirstResetNothingIsShown) {
    // A pot that never went through a reset keeps appearance 0, which has no row, so it stays 0
    // and no picture is loaded.
    testing_support::FakeDeviceBridge freshBridge;
    Pot fresh(freshBridge);
    fresh.State.TopOpen = true;
    fresh.UpdateAppearance();
    EXPECT_EQ(fresh.State.Appearance, 0);
    EXPECT_EQ(fresh.Window.Picture, 0);
    EXPECT_EQ(fresh.Window.PictureLoads, 0);
}

} // namespace
