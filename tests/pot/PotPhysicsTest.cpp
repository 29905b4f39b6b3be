/*
 * Exercises the pot's water-and-heat model through the ResetPot fixture, whose pot starts each
 * test in its reset state. ComputeDerivatives gives the water and heat rates for a state and a
 * pair of trial amounts. StepModel advances a bare PotState, and the pot's AdvanceModel advances
 * its own State, cutting long steps into the number of sub-steps SubStepCount gives. OnTimer1Tick
 * feeds AdvanceModel from the window's interval and the board's speed. GetTemperature reads the
 * heat back as kelvin, 0.5 K above the model's own scale. Most checks pin exact or near-exact
 * doubles, so a change to any constant or to the order of the arithmetic shows up here.
 */
#include "pot/core/PotPhysics.h"
#include "pot/core/PotAppearance.h"
#include "pot/core/PotConstants.h"
#include "tests/pot/ResetPot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using pot_tests::ResetPot;

// Heat the reset leaves in the empty pot. GetTemperature shows it as 293.65 K, which is 293.15 K
// on the model's scale plus the reading's 0.5 K.
constexpr double EmptyPotHeat = 24020.699880446657;
// Times 32, the sample's scale (a pot at 9427/32 K samples 9427), this is 32767.5, half a step
// past the largest positive 16-bit sample.
constexpr double AdcLimitKelvin = 1023.984375;

// Water rate in grams per second and heat rate, as ComputeDerivatives writes them through its two
// output arguments.
struct Rates {
    double Water = 0;
    double Heat = 0;
};

// Asks for the rates at trial amounts rather than the state's own, as an intermediate stage of a
// step would. The state still supplies the switches and, as the inflow test shows, the amount the
// inflow limit uses.
Rates RatesAt(const pot::PotState& state, double water, double heat) {
    Rates rates;
    pot::ComputeDerivatives(state, rates.Water, rates.Heat, water, heat);
    return rates;
}

Rates RatesNow(const pot::PotState& state) {
    return RatesAt(state, state.WaterQuantity, state.HeatQuantity);
}

// At room temperature on the model's own scale, without the reading's 0.5 K.
double RoomHeat(double grams) {
    // Assumes the reset specific heat of 1.0, so each gram adds one unit of capacity beside the
    // vessel's.
    return 293.15 * (grams + pot::VesselHeatCapacity);
}

class PotPhysics : public ResetPot {
protected:
    // Sets both amounts together so the reading stays at 293.65 K for any grams. Adding water with
    // the empty pot's heat would lower the reading instead.
    void SetAtRoomTemperature(double grams) {
        pot.State.WaterQuantity = grams;
        pot.State.HeatQuantity = RoomHeat(grams);
    }
};

// 0.0 and -0.0 compare equal, so the sign bit of the result shows which argument came back on a
// tie.
TEST(PotPhysicsHelpers, MinOfAndMaxOfReturnTheFirstOnATie) {
    EXPECT_EQ(pot::MinOf(1, 2), 1);
    EXPECT_EQ(pot::MinOf(2, 1), 1);
    EXPECT_EQ(pot::MaxOf(1, 2), 2);
    EXPECT_EQ(pot::MaxOf(2, 1), 2);
    EXPECT_FALSE(std::signbit(pot::MinOf(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(pot::MaxOf(-0.0, 0.0)));
}

// The area and capacity are worked out from the pot's shape; every figure of the physics was
// pinned with these exact doubles.
TEST(PotConstants, AreaAndCapacityAreTheDoublesThePhysicsWerePinnedWith) {
    EXPECT_EQ(pot::PotArea, 452.38934211692975);
    EXPECT_EQ(pot::PotCapacity, 13571.680263507893);
}

// Besides the heat, the reset sets the first window option and sets the evaporation and
// specific-heat factors to 1.
TEST_F(PotPhysics, ResetLeavesTheEmptyVesselAtRoomTemperatureWithWater) {
    EXPECT_EQ(pot.State.HeatQuantity, EmptyPotHeat);
    EXPECT_EQ(pot.GetTemperature(), 293.65);
    EXPECT_EQ(pot.GetWaterLevel(), 0);
    EXPECT_EQ(pot.State.Appearance, pot::PotClosed);
    EXPECT_EQ(pot.State.SpecificHeat, 1.0);
    EXPECT_TRUE(pot.Window.Option1);
    EXPECT_FALSE(pot.Window.Option2);
    EXPECT_EQ(pot.State.EvaporationRate, 1.0);
    EXPECT_TRUE(pot.State.HeaterIntact);
}

TEST_F(PotPhysics, ResetClearsEveryFlagButTheLock) {
    // Every field starts away from its reset value, so each expectation shows one field being
    // reset; TopLock alone keeps the true it was given.
    pot.State = {.SpecificHeat = 0.93,
                 .HeaterIntact = false,
                 .LastTime = 12,
                 .EvaporationRate = 0.8,
                 .WaterSupplyOn = true,
                 .SupplyOut = true,
                 .TopOpen = true,
                 .HeaterOn = true,
                 .WaterQuantity = 500,
                 .HeatQuantity = 1,
                 .TopLock = true,
                 .HeaterPowerSupply = true,
                 .Appearance = pot::PotDispensing};
    pot.ResetInternalState();
    const pot::PotState& s = pot.State;
    EXPECT_TRUE(s.TopLock);
    EXPECT_FALSE(s.WaterSupplyOn || s.SupplyOut || s.TopOpen || s.HeaterOn || s.HeaterPowerSupply);
    EXPECT_EQ(s.WaterQuantity, 0);
    EXPECT_EQ(s.HeatQuantity, EmptyPotHeat);
    EXPECT_EQ(s.LastTime, 0);
    EXPECT_EQ(s.EvaporationRate, 1.0);
    EXPECT_EQ(s.SpecificHeat, 1.0);
    EXPECT_TRUE(s.HeaterIntact);
    EXPECT_EQ(s.Appearance, pot::PotClosed);
}

// The reset touches only the model's state: the board's speed and last actuator byte, the timer,
// the sliders and the window's text all come through unchanged.
TEST_F(PotPhysics, ResetLeavesTheWindowSettingsAndTheBoard) {
    pot.Board.TimeRate = 10;
    pot.Board.LastActuatorByte = 0x14;
    pot.Window.Timer1Enabled = true;
    pot.Window.Timer1Interval = 100;
    pot.Window.Slider1 = 5;
    pot.Window.Slider2 = 6;
    pot.Window.WaterSupplyTicked = true;
    pot.Window.WarningVisible = false;
    pot.Window.Temperature = " 42";
    pot.ResetInternalState();
    EXPECT_EQ(pot.Board.TimeRate, 10);
    EXPECT_EQ(pot.Board.LastActuatorByte, 0x14);
    EXPECT_TRUE(pot.Window.Timer1Enabled);
    EXPECT_EQ(pot.Window.Timer1Interval, 100);
    EXPECT_EQ(pot.Window.Slider1, 5);
    EXPECT_EQ(pot.Window.Slider2, 6);
    EXPECT_TRUE(pot.Window.WaterSupplyTicked);
    EXPECT_FALSE(pot.Window.WarningVisible);
    EXPECT_EQ(pot.Window.Temperature, " 42");
}

// At room temperature with every switch off both rates are exactly zero. Five steps therefore
// leave both amounts bit for bit unchanged while the clock still advances.
TEST_F(PotPhysics, ResetStateIsAtRest) {
    const Rates rates = RatesNow(pot.State);
    EXPECT_EQ(rates.Water, 0);
    EXPECT_EQ(rates.Heat, 0);
    for (int i = 0; i < 5; ++i) {
        pot.AdvanceModel(0.1);
    }
    EXPECT_EQ(pot.State.WaterQuantity, 0);
    EXPECT_EQ(pot.State.HeatQuantity, EmptyPotHeat);
    EXPECT_GT(pot.State.LastTime, 0);
}

TEST_F(PotPhysics, HeaterAloneInTheEmptyPot) {
    pot.State.HeaterOn = true;
    // With no water the heat rate is the heater's 2000 alone. One 0.1 s step adds 199.9218 rather
    // than 200, since the rate falls below 2000 as the pot warms within the step.
    const Rates rates = RatesNow(pot.State);
    EXPECT_EQ(rates.Water, 0);
    EXPECT_EQ(rates.Heat, 2000);
    pot.AdvanceModel(0.1);
    EXPECT_NEAR(pot.State.HeatQuantity - EmptyPotHeat, 199.9218, 0.00005);
    EXPECT_NEAR(pot.GetTemperature(), 296.0899, 0.00005);
}

// The kelvin first passes what the A/D sample can hold after 341 steps, 34.1 s.
TEST_F(PotPhysics, HeaterLeftOnInTheEmptyPotPassesTheSampleLimitAfter341Steps) {
    pot.State.HeaterOn = true;
    int steps = 0;
    // The loop stops on the first step that takes the reading past the limit; the bound of 1000
    // only ends a run that never gets there.
    while (pot.GetTemperature() <= AdcLimitKelvin && steps < 1000) {
        pot.AdvanceModel(0.1);
        ++steps;
    }
    EXPECT_EQ(steps, 341);
}

// One lid position for the resting litre, with its expected rates and how close each must come.
struct RestingCase {
    const char* Name;
    bool TopOpen;
    double WaterRate;
    double WaterTolerance;
    double HeatRate;
    double HeatTolerance;
};

class RestingLitre : public PotPhysics, public ::testing::WithParamInterface<RestingCase> {};

// 1000 g at room temperature lose water and heat slowly; an open lid evaporates five times as much.
TEST_P(RestingLitre, LosesWaterAndHeatToTheRoom) {
    const RestingCase& c = GetParam();
    SetAtRoomTemperature(1000);
    pot.State.TopOpen = c.TopOpen;
    const Rates rates = RatesNow(pot.State);
    EXPECT_NEAR(rates.Water, c.WaterRate, c.WaterTolerance);
    EXPECT_NEAR(rates.Heat, c.HeatRate, c.HeatTolerance);
}

// -0.0143483 is five times -0.00286965, and the open heat loss -7.74806 is also five times
// -1.54961, so the lid scales both rates alike.
INSTANTIATE_TEST_SUITE_P(
    Lid, RestingLitre,
    ::testing::Values(RestingCase{"Closed", false, -0.00286965, 5e-9, -1.54961, 5e-6},
                      RestingCase{"Open", true, -0.0143483, 5e-8, -7.74806, 5e-6}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PotPhysics, FillingTheEmptyPot) {
    // With the lid open and the supply on, the rate is about 1000 g/s less a trace of evaporation,
    // so one 0.1 s step holds 99.99982 g.
    pot.State.TopOpen = true;
    pot.State.WaterSupplyOn = true;
    EXPECT_NEAR(RatesNow(pot.State).Water, 999.998913, 5e-7);
    pot.AdvanceModel(0.1);
    EXPECT_NEAR(pot.State.WaterQuantity, 99.99982, 5e-6);
}

// The factor scales the whole change of water, inflow included, and leaves the heat alone.
TEST_F(PotPhysics, EvaporationRateScalesTheWaterChangeOnly) {
    pot.State.TopOpen = true;
    pot.State.WaterSupplyOn = true;
    // Reference copy stepped by StepModel with the factor left at 1. 0.8 × 99.99982 gives the
    // 79.99985 expected below, and its heat must match the scaled step's exactly.
    pot::PotState plain = pot.State;
    pot::StepModel(plain, 0.1);
    pot.State.EvaporationRate = 0.8;
    pot.AdvanceModel(0.1);
    EXPECT_NEAR(pot.State.WaterQuantity, 79.99985, 5e-6);
    EXPECT_EQ(pot.State.HeatQuantity, plain.HeatQuantity);
}

TEST_F(PotPhysics, PumpTakesAtMostWhatThereIs) {
    // From 5 g one 0.1 s step pumps out 0.4758125 g. After that every step must still lower the
    // water yet never take it below zero.
    SetAtRoomTemperature(5);
    pot.State.SupplyOut = true;
    pot.AdvanceModel(0.1);
    EXPECT_NEAR(pot.State.WaterQuantity, 4.5241875, 5e-8);
    double previous = pot.State.WaterQuantity;
    for (int i = 0; i < 200; ++i) {
        pot.AdvanceModel(0.1);
        ASSERT_LT(pot.State.WaterQuantity, previous);
        ASSERT_GE(pot.State.WaterQuantity, 0);
        previous = pot.State.WaterQuantity;
    }
}

// The limit takes the record's amount at the start of the step, not the stage's water.
TEST_F(PotPhysics, InflowNearFullIsTheGapAtTheStartOfTheStep) {
    pot.State.WaterQuantity = pot::PotCapacity - 50;
    pot.State.WaterSupplyOn = true;
    constexpr double NoHeat = 0; // no evaporation, so the water rate is the inflow alone
    // Stage water of capacity - 10 or capacity + 10 would leave a gap of 10 or none, yet the rate
    // stays 50, the gap of the record's capacity - 50.
    EXPECT_EQ(RatesAt(pot.State, pot::PotCapacity - 50, NoHeat).Water, 50);
    EXPECT_EQ(RatesAt(pot.State, pot::PotCapacity - 10, NoHeat).Water, 50);
    EXPECT_EQ(RatesAt(pot.State, pot::PotCapacity + 10, NoHeat).Water, 50);
}

TEST_F(PotPhysics, AboveCapacityTheExcessRunsOff) {
    // 100 g over capacity gives a water rate of about -100.495, a little more than the excess
    // itself per second.
    SetAtRoomTemperature(pot::PotCapacity + 100);
    EXPECT_NEAR(RatesNow(pot.State).Water, -100.495, 5e-4);
}

TEST_F(PotPhysics, MilkReadsWarmerForTheSameHeat) {
    // Same water and heat at specific heat 0.93 read 313.928 K instead of 293.65, because the
    // water's share of the capacity shrinks while the heat stays put.
    SetAtRoomTemperature(1000);
    EXPECT_NEAR(pot.GetTemperature(), 293.65, 1e-9);
    pot.State.SpecificHeat = 0.93;
    EXPECT_NEAR(pot.GetTemperature(), 313.928, 5e-4);
}

TEST_F(PotPhysics, ElapsedTimeIsTheSumOfTheSteps) {
    for (int i = 0; i < 10; ++i) {
        pot.AdvanceModel(0.1);
    }
    // Ten additions of 0.1 give 0.9999999999999999, not 1, so LastTime is a running sum of the
    // steps rather than a count times the step.
    EXPECT_EQ(pot.State.LastTime, 0.9999999999999999);
}

// Interval is in milliseconds: 200 at speed 1 gives a step of 0.2 s, and 100 at speed 100 gives 10
// s.
struct TickCase {
    const char* Name;
    int Interval;
    double TimeRate;
    double Step;
};

class Tick : public PotPhysics, public ::testing::WithParamInterface<TickCase> {};

// A tick advances the interval in seconds times the speed, whatever real time has passed.
TEST_P(Tick, AdvancesTheIntervalTimesTheSpeed) {
    const TickCase& c = GetParam();
    pot.Window.Timer1Interval = c.Interval;
    pot.Board.TimeRate = c.TimeRate;
    pot.OnTimer1Tick();
    EXPECT_EQ(pot.State.LastTime, c.Step);
}

INSTANTIATE_TEST_SUITE_P(Speeds, Tick,
                         ::testing::Values(TickCase{"LayoutInterval", 200, 1, 0.2},
                                           TickCase{"Slowest", 100, 0.01, 0.001},
                                           TickCase{"Normal", 100, 1, 0.1},
                                           TickCase{"Fastest", 100, 100, 10}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A step of 10 s follows the fast terms as steps of 0.1 s do, where one fourth-order step of
// 10 s would turn 5 g into 1455 g.
class LongStep : public PotPhysics {
protected:
    // The reference is a copy stepped 100 times by StepModel at 0.1 s, the same 10 s of model
    // time. The pot takes one AdvanceModel(10), which SubStepCount cuts into ten 1 s sub-steps.
    // Fifty more 10 s steps must then all keep the water at or above zero.
    void ExpectLikeShortSteps(double tolerance) {
        pot::PotState fine = pot.State;
        for (int i = 0; i < 100; ++i) {
            pot::StepModel(fine, 0.1);
        }
        const double start = pot.State.WaterQuantity;
        pot.AdvanceModel(10);
        EXPECT_EQ(pot.State.LastTime, 10);
        EXPECT_GE(pot.State.WaterQuantity, 0);
        EXPECT_LE(pot.State.WaterQuantity, start);
        EXPECT_NEAR(pot.State.WaterQuantity, fine.WaterQuantity, tolerance);
        for (int i = 0; i < 50; ++i) {
            pot.AdvanceModel(10);
            ASSERT_GE(pot.State.WaterQuantity, 0) << "after step " << i + 2;
        }
    }
};

TEST_F(LongStep, PumpNeverOvershoots) {
    SetAtRoomTemperature(5);
    pot.State.SupplyOut = true;
    ExpectLikeShortSteps(0.001);
}

TEST_F(LongStep, OpenBoilingNeverOvershoots) {
    pot.State.WaterQuantity = 100;
    // 373.15 K on the model's scale, read as 373.65. With the lid open and the heater on, the 100
    // g boil away fast, the second fast term a long step must not overshoot.
    pot.State.HeatQuantity = 373.15 * (100 + pot::VesselHeatCapacity);
    pot.State.TopOpen = true;
    pot.State.HeaterOn = true;
    ExpectLikeShortSteps(0.01);
}

struct SubSteps {
    double Dt;
    int Count;
};

class SubStepCount : public ::testing::TestWithParam<SubSteps> {};

// A long step is cut into steps of at most a second, and no step, however absurd, into more than
// the bound.
TEST_P(SubStepCount, IsTheStepInWholeSecondsRoundedUpWithinBounds) {
    // 1.5 s rounds up to 2 sub-steps. Zero, negative and NaN durations give 1. 1e10, 1e300 and
    // infinity stop at MaxSubSteps rather than asking for a count no int could hold.
    EXPECT_EQ(pot::SubStepCount(GetParam().Dt), GetParam().Count);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SubStepCount,
    ::testing::Values(SubSteps{0.1, 1}, SubSteps{1, 1}, SubSteps{1.5, 2}, SubSteps{10, 10},
                      SubSteps{0, 1}, SubSteps{-5, 1}, SubSteps{1e10, pot::MaxSubSteps},
                      SubSteps{1e300, pot::MaxSubSteps},
                      SubSteps{std::numeric_limits<double>::infinity(), pot::MaxSubSteps},
                      SubSteps{std::numeric_limits<double>::quiet_NaN(), 1}));

} // namespace
