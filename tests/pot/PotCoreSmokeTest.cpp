#include "pot/core/Pot.h"
#include "tests/support/FakeDeviceBridge.h"

#include <gtest/gtest.h>

// The record is all zero at program start: nothing runs before the window's load.
TEST(PotCore, StartsWithEveryFieldZero) {
    testing_support::FakeDeviceBridge bridge;
    pot::Pot pot(bridge);
    EXPECT_EQ(pot.State.Appearance, 0);
    EXPECT_EQ(pot.State.SpecificHeat, 0.0);
    EXPECT_EQ(pot.Board.ButtonBits, 0);
    EXPECT_FALSE(pot.Window.Timer1Enabled);
    EXPECT_EQ(pot.Window.Timer1Interval, 200);
}
