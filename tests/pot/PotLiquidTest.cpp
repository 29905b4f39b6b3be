/*
 * Checks the water/milk choice: SelectOption1 sets specific heat 1.0 and SelectOption2 sets 0.93
 * when WaterQuantity is exactly zero. With any other amount the switch is refused:
 * MsgLiquidNotEmpty is written and the previous option is selected again. Selecting the option
 * already chosen, or clearing an option, runs no handler. ResetInternalState empties the pot
 * before it selects water, so a reset always ends on water.
 */
#include "pot/core/PotAppearance.h"
#include "pot/core/PotTexts.h"
#include "tests/pot/ResetPot.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using namespace pot;
using pot_tests::ResetPot;

class Liquid : public ResetPot {
protected:
    // Selects milk while the pot is empty, so the switch must be accepted; later tests start from
    // milk this way.
    void ChooseMilkWhileEmpty() {
        pot.SelectOption2();
        ASSERT_EQ(pot.State.SpecificHeat, 0.93);
    }
};

TEST_F(Liquid, EmptyPotSwitchesFreelyWithoutText) {
    pot.SelectOption2();
    EXPECT_EQ(pot.State.SpecificHeat, 0.93);
    EXPECT_FALSE(pot.Window.Option1);
    EXPECT_TRUE(pot.Window.Option2);
    pot.SelectOption1();
    EXPECT_EQ(pot.State.SpecificHeat, 1.0);
    EXPECT_TRUE(pot.Window.Option1);
    EXPECT_FALSE(pot.Window.Option2);
    EXPECT_EQ(pot.Window.StatusText, "");
}

// The refusal puts the choice back; the handler that this re-selection runs writes the text once
// more and ends there.
TEST_F(Liquid, WaterInThePotRefusesMilk) {
    pot.State.WaterQuantity = 100;
    const long writes = pot.Window.StatusWrites;
    pot.SelectOption2();
    EXPECT_EQ(pot.Window.StatusText, MsgLiquidNotEmpty);
    // Two writes: the refusal itself, then the handler run by selecting the old option again,
    // which finds liquid and writes the same text.
    EXPECT_EQ(pot.Window.StatusWrites, writes + 2);
    EXPECT_TRUE(pot.Window.Option1);
    EXPECT_FALSE(pot.Window.Option2);
    EXPECT_EQ(pot.State.SpecificHeat, 1.0);
}

TEST_F(Liquid, MilkInThePotRefusesWater) {
    ChooseMilkWhileEmpty();
    pot.State.WaterQuantity = 100;
    pot.SelectOption1();
    EXPECT_EQ(pot.Window.StatusText, MsgLiquidNotEmpty);
    EXPECT_FALSE(pot.Window.Option1);
    EXPECT_TRUE(pot.Window.Option2);
    EXPECT_EQ(pot.State.SpecificHeat, 0.93);
}

// The level test is exact: any amount, however small or negative, refuses.
TEST_F(Liquid, AnyAmountButZeroRefuses) {
    // Each amount is non-zero under an exact comparison, including tiny and negative ones, so each
    // is refused; the line is cleared first so every pass proves its own write.
    for (const double grams : {1e-300, -1e-9, -50.0}) {
        pot.State.WaterQuantity = grams;
        pot.Window.StatusText.clear();
        pot.SelectOption2();
        EXPECT_EQ(pot.Window.StatusText, MsgLiquidNotEmpty) << grams;
        EXPECT_TRUE(pot.Window.Option1) << grams;
        EXPECT_EQ(pot.State.SpecificHeat, 1.0) << grams;
    }
}

// A refusal runs no display refresh: lamps, picture loads, read-outs and appearance stay as they
// were.
TEST_F(Liquid, TheRefusalLeavesLampsPictureAndReadOutsAlone) {
    pot.State.WaterQuantity = 100;
    pot.State.TopOpen = true;
    const PotWindowState before = pot.Window;
    pot.SelectOption2();
    EXPECT_EQ(pot.Window.Check_TopOpen.Look, before.Check_TopOpen.Look);
    EXPECT_EQ(pot.Window.PictureLoads, before.PictureLoads);
    EXPECT_EQ(pot.Window.Label_WaterQuantity, before.Label_WaterQuantity);
    EXPECT_EQ(pot.State.Appearance, PotClosed);
}

TEST_F(Liquid, SelectingTheSelectedOptionDoesNothing) {
    pot.State.WaterQuantity = 100;
    // Counting status writes shows that no handler ran at all.
    const long writes = pot.Window.StatusWrites;
    pot.SelectOption1();
    EXPECT_EQ(pot.Window.StatusWrites, writes);
    EXPECT_TRUE(pot.Window.Option1);
}

TEST_F(Liquid, ClearingAnOptionRunsNothing) {
    pot.State.WaterQuantity = 100;
    const long writes = pot.Window.StatusWrites;
    pot.ClearOption1();
    EXPECT_FALSE(pot.Window.Option1);
    EXPECT_EQ(pot.Window.StatusWrites, writes);
    EXPECT_EQ(pot.State.SpecificHeat, 1.0);
}

// The reset empties the pot before it selects water, so the switch is accepted.
TEST_F(Liquid, ResetWithMilkAndLiquidEndsWithWaterAndNoText) {
    ChooseMilkWhileEmpty();
    pot.State.WaterQuantity = 500;
    pot.SelectOption1();
    ASSERT_EQ(pot.Window.StatusText, MsgLiquidNotEmpty);
    // The reset clears the liquid before it selects water, so the switch is accepted and the
    // refusal text is gone.
    pot.ResetInternalState();
    EXPECT_EQ(pot.State.SpecificHeat, 1.0);
    EXPECT_TRUE(pot.Window.Option1);
    EXPECT_FALSE(pot.Window.Option2);
    EXPECT_EQ(pot.Window.StatusText, "");
}

// Before the first reset the record is all zero: the load's selection of water finds an empty
// pot.
TEST(LiquidBeforeReset, SelectingWaterSetsItsSpecificHeat) {
    // A freshly constructed pot holds zero water, so selecting water is accepted even before any
    // load or reset.
    testing_support::FakeDeviceBridge bridge;
    Pot fresh(bridge);
    fresh.SelectOption1();
    EXPECT_EQ(fresh.State.SpecificHeat, 1.0);
    EXPECT_EQ(fresh.Window.StatusText, "");
}

} // namespace
