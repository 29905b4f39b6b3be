/*
 * Drives the pot's two simulation sliders and its reset button directly, without a window, and
 * checks the values they set on the board, the inside state and the window state. Positions 0 to 6
 * index a speed table and an evaporation table. Any other position leaves both values unchanged
 * but still sets the 100 ms tick.
 */
#include "pot/core/Pot.h"
#include "tests/support/FakeDeviceBridge.h"

#include <gtest/gtest.h>

namespace {

class PotSimulationControls : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pot.OnLoad()); }

    testing_support::FakeDeviceBridge bridge;
    // The bridge is declared first, so it is constructed before the pot that is given it.
    pot::Pot pot{bridge};
};

TEST_F(PotSimulationControls, SpeedSliderSetsTheRateOfItsPositionAndA100MsTick) {
    const double rates[] = {0.01, 0.1, 0.5, 1, 2, 10, 100};
    for (int position = 6; position >= 0; --position) {
        SCOPED_TRACE(position);
        // Put back to 200 before each click, so the check below shows that this click, and not an
        // earlier one, set 100.
        pot.Window.Timer1Interval = 200;
        pot.OnSlider1Click(position);
        EXPECT_EQ(pot.Board.TimeRate, rates[position]);
        EXPECT_EQ(pot.Window.Slider1, position);
        EXPECT_EQ(pot.Window.Timer1Interval, 100);
    }
}

TEST_F(PotSimulationControls, PositionsOutsideTheTablesLeaveTheValues) {
    // Position 5 gives speed 10 and position 0 gives factor 0.8; the out-of-range clicks below
    // must keep these values.
    pot.OnSlider1Click(5);
    pot.OnSlider2Click(0);
    for (const int position : {-1, 7}) {
        SCOPED_TRACE(position);
        pot.Window.Timer1Interval = 200;
        pot.OnSlider1Click(position);
        pot.OnSlider2Click(position);
        EXPECT_EQ(pot.Board.TimeRate, 10);
        EXPECT_EQ(pot.State.EvaporationRate, 0.8);
        EXPECT_EQ(pot.Window.Timer1Interval, 100) << "every click sets the interval";
    }
}

// Until the first click each tick is 0.2 s every 200 ms; a click at 3 keeps the rate but
// halves the tick.
TEST_F(PotSimulationControls, FirstSpeedClickHalvesTheTick) {
    // The kernel must run for the tick to advance the pot's time.
    bridge.StartKernel();
    pot.OnTimer1Tick();
    EXPECT_EQ(pot.State.LastTime, 0.2);

    pot.OnSlider1Click(3);
    EXPECT_EQ(pot.Board.TimeRate, 1.0);
    EXPECT_TRUE(pot.Window.Timer1Enabled) << "the click leaves the timer running";
    // The reset zeroes LastTime, so the next tick's 0.1 is that tick's time alone.
    pot.OnCommand7Click();
    pot.OnTimer1Tick();
    EXPECT_EQ(pot.State.LastTime, 0.1);
}

TEST_F(PotSimulationControls, EvaporationSliderSetsTheFactorOfItsPosition) {
    const double factors[] = {0.8, 0.9, 0.95, 1.0, 1.05, 1.1, 1.15};
    // Each position from 0 to 6 reads its factor from the same index of the table.
    for (int position = 0; position <= 6; ++position) {
        SCOPED_TRACE(position);
        pot.OnSlider2Click(position);
        EXPECT_EQ(pot.State.EvaporationRate, factors[position]);
        EXPECT_EQ(pot.Window.Slider2, position);
    }
}

// The reset puts the factor back to 1.0 and leaves the slider; a click there applies it again.
TEST_F(PotSimulationControls, ResetLeavesTheEvaporationSliderWhereItStands) {
    pot.OnSlider2Click(6);
    pot.OnCommand7Click();
    EXPECT_EQ(pot.State.EvaporationRate, 1.0);
    EXPECT_EQ(pot.Window.Slider2, 6);
    pot.OnSlider2Click(6);
    EXPECT_EQ(pot.State.EvaporationRate, 1.15);
}

TEST_F(PotSimulationControls, SlidersLeaveTheStatusAndTheView) {
    pot.Window.StatusText = "stale";
    const long writes = pot.Window.StatusWrites;
    const long pictures = pot.Window.PictureLoads;
    const std::string readOut = pot.Window.Label_LastTime;
    pot.OnSlider1Click(6);
    pot.OnSlider2Click(0);
    EXPECT_EQ(pot.Window.StatusText, "stale");
    EXPECT_EQ(pot.Window.StatusWrites, writes);
    EXPECT_EQ(pot.Window.PictureLoads, pictures);
    EXPECT_EQ(pot.Window.Label_LastTime, readOut);
    // The kernel was never started here, so the timer stays off; a slider click does not start it.
    EXPECT_FALSE(pot.Window.Timer1Enabled);
}

} // namespace
