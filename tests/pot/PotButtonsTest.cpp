/*
 * Checks the front-panel buttons of a loaded pot while a fake kernel runs. A press clears the
 * button's bit in the active-low ButtonBits, which reads 0x7F with nothing pressed, and a release
 * sets the bit again. Each counted step sets FlagButton and requests interrupt 13. A right click
 * latches the button pressed until the next right click; the latch shows in the caption font, and
 * LatchButton decides from the font and the mouse code whether a step counts. Command6 instead
 * simulates a heater failure and leaves the board untouched.
 */
#include "pot/core/Pot.h"
#include "pot/core/PotRegisterMap.h"
#include "pot/core/PotTexts.h"
#include "tests/support/FakeDeviceBridge.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

using pot::CaptionFont;
using pot::PanelButton;

constexpr std::int16_t Left = pot::LeftMouseButton;
constexpr std::int16_t Right = pot::RightMouseButton;
constexpr std::int16_t Middle = pot::MiddleMouseButton;

// Caption states of the latch: Free, Held with only the first flag set, and Releasing with only
// the second; a font with both flags set also counts as Held.
constexpr CaptionFont Free{false, false};
constexpr CaptionFont Held{true, false};
constexpr CaptionFont Releasing{false, true};

using Vectors = std::vector<bridge::InterruptVector>;

class PotButtons : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pot.OnLoad());
        bridge.StartKernel();
    }

    void Click(PanelButton button, std::int16_t code) {
        pot.OnButtonMouseDown(button, code);
        pot.OnButtonMouseUp(button, code);
    }
    // Returns a reference so tests can plant a latch state directly; the enum's value is the
    // index.
    CaptionFont& FontOf(PanelButton button) {
        return pot.Window.ButtonFonts[static_cast<std::size_t>(button)];
    }

    testing_support::FakeDeviceBridge bridge;
    pot::Pot pot{bridge};
};

TEST_F(PotButtons, LatchFollowsItsTransitionTable) {
    // Counts is what LatchButton returns, meaning whether the step is passed on. For the right
    // button, a press on Free latches and counts, and a press on Held only moves to Releasing. A
    // release on Releasing frees the button and counts, while a release on Held is swallowed. Left
    // and middle never change the font and always count.
    const struct {
        const char* Name;
        CaptionFont Before;
        std::int16_t Code;
        bool Release;
        CaptionFont After;
        bool Counts;
    } rows[] = {
        {"free, right press", Free, Right, false, Held, true},
        {"free, right release", Free, Right, true, Held, true},
        {"held, right press", Held, Right, false, Releasing, false},
        {"held, right release", Held, Right, true, Held, false},
        {"releasing, right press", Releasing, Right, false, Free, true},
        {"releasing, right release", Releasing, Right, true, Free, true},
        {"bold and italic counts as held", {true, true}, Right, false, Releasing, false},
        {"free, left press", Free, Left, false, Free, true},
        {"held, left release", Held, Left, true, Held, true},
        {"releasing, middle press", Releasing, Middle, false, Releasing, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        FontOf(PanelButton::Command2) = row.Before;
        EXPECT_EQ(pot.LatchButton(row.Code, PanelButton::Command2, row.Release), row.Counts);
        EXPECT_EQ(FontOf(PanelButton::Command2), row.After);
    }
}

TEST_F(PotButtons, EachFrontPanelButtonDrivesItsOwnBit) {
    const struct {
        PanelButton Button;
        std::int16_t Bit;
    } buttons[] = {
        {PanelButton::Command1, 0x01}, {PanelButton::Command2, 0x02}, {PanelButton::Command3, 0x04},
        {PanelButton::Command4, 0x08}, {PanelButton::Command5, 0x40},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.Bit);
        pot.OnButtonMouseDown(b.Button, Left);
        // Active-low: pressing Command5 gives 0x7F & ~0x40 = 0x3F, and the release brings back
        // 0x7F.
        EXPECT_EQ(pot.Board.ButtonBits, 0x7F & ~b.Bit);
        pot.OnButtonMouseUp(b.Button, Left);
        EXPECT_EQ(pot.Board.ButtonBits, 0x7F);
    }
}

// Left and middle count on press and release alike: two requests of interrupt 13.
TEST_F(PotButtons, LeftOrMiddleClickCountsTwice) {
    for (const std::int16_t code : {Left, Middle}) {
        SCOPED_TRACE(code);
        bridge.Interrupts.clear();
        // Flags are cleared before each step, so each FlagButton check sees only that step's bit.
        pot.Board.InterruptFlags = 0;
        pot.OnButtonMouseDown(PanelButton::Command3, code);
        EXPECT_EQ(pot.Board.ButtonBits, 0x7B);
        EXPECT_EQ(pot.Board.InterruptFlags, pot::FlagButton);
        pot.Board.InterruptFlags = 0;
        pot.OnButtonMouseUp(PanelButton::Command3, code);
        EXPECT_EQ(pot.Board.ButtonBits, 0x7F);
        EXPECT_EQ(pot.Board.InterruptFlags, pot::FlagButton);
        EXPECT_EQ(bridge.Interrupts, (Vectors{13, 13}));
        EXPECT_EQ(FontOf(PanelButton::Command3), Free);
    }
}

TEST_F(PotButtons, RightClickKeepsTheButtonPressedUntilTheNextRightClick) {
    Click(PanelButton::Command2, Right);
    EXPECT_EQ(FontOf(PanelButton::Command2), Held);
    EXPECT_EQ(pot.Board.ButtonBits, 0x7D);
    EXPECT_EQ(bridge.Interrupts, Vectors{13});

    // The second right press only moves the latch to Releasing: the bit stays clear and no request
    // is made. The release then frees the line and counts.
    pot.OnButtonMouseDown(PanelButton::Command2, Right);
    EXPECT_EQ(FontOf(PanelButton::Command2), Releasing);
    EXPECT_EQ(pot.Board.ButtonBits, 0x7D);
    EXPECT_EQ(bridge.Interrupts.size(), 1u);
    pot.OnButtonMouseUp(PanelButton::Command2, Right);
    EXPECT_EQ(FontOf(PanelButton::Command2), Free);
    EXPECT_EQ(pot.Board.ButtonBits, 0x7F);
    EXPECT_EQ(bridge.Interrupts, (Vectors{13, 13}));
}

// The left click releases the line while the caption still shows the latch.
TEST_F(PotButtons, LeftClickOnALatchedButtonCountsTwiceAndKeepsTheLatchLook) {
    Click(PanelButton::Command4, Right);
    bridge.Interrupts.clear();
    // The left click presses and releases the line and counts twice, but leaves the Held font, so
    // the next right press still meets a latch.
    Click(PanelButton::Command4, Left);
    EXPECT_EQ(FontOf(PanelButton::Command4), Held);
    EXPECT_EQ(pot.Board.ButtonBits, 0x7F);
    EXPECT_EQ(bridge.Interrupts, (Vectors{13, 13}));

    Click(PanelButton::Command4, Right);
    EXPECT_EQ(FontOf(PanelButton::Command4), Free);
    EXPECT_EQ(pot.Board.ButtonBits, 0x7F);
    // Only the release of that right click counts, adding one request.
    EXPECT_EQ(bridge.Interrupts, (Vectors{13, 13, 13}));
}

TEST_F(PotButtons, LatchedCommand1AndCommand5ReadAs0x3E) {
    Click(PanelButton::Command1, Right);
    Click(PanelButton::Command5, Right);
    // With Command1 (0x01) and Command5 (0x40) both cleared, 0x7F & ~0x41 = 0x3E, and the kernel
    // reads the same value from ButtonPort.
    EXPECT_EQ(pot.Board.ButtonBits, 0x3E);
    EXPECT_EQ(bridge.KernelRead(static_cast<bridge::RegisterAddress>(pot::PotRegister::ButtonPort)),
              0x3E);
}

TEST_F(PotButtons, LatchedButtonStaysPressedAcrossResetsAndKernelStarts) {
    Click(PanelButton::Command5, Right);
    pot.OnCommand7Click();
    bridge.StopKernel();
    bridge.StartKernel();
    // Only Command5 is latched: 0x7F & ~0x40 = 0x3F survives the reset and the kernel restart.
    EXPECT_EQ(pot.Board.ButtonBits, 0x3F);
    EXPECT_EQ(FontOf(PanelButton::Command5), Held);
}

TEST_F(PotButtons, WithTheKernelStoppedAClickOnlyShowsTheNoticeTwice) {
    bridge.StopKernel();
    pot.Board.InterruptFlags = 0;
    const long writes = pot.Window.StatusWrites;
    Click(PanelButton::Command1, Left);
    EXPECT_EQ(pot.Board.ButtonBits, 0x7F);
    EXPECT_EQ(pot.Board.InterruptFlags, pot::FlagButton);
    EXPECT_EQ(pot.Window.StatusText, pot::MsgKernelNotRunning);
    // Press and release each write the notice once, and each still sets FlagButton.
    EXPECT_EQ(pot.Window.StatusWrites, writes + 2);
    EXPECT_TRUE(bridge.Interrupts.empty());
}

TEST_F(PotButtons, AStepTheLatchRefusesChangesNothing) {
    bridge.StopKernel();
    const auto expectNothingFrom = [this](void (pot::Pot::*step)(PanelButton, std::int16_t)) {
        pot.Board.InterruptFlags = 0;
        pot.Window.StatusText = "stale";
        const long writes = pot.Window.StatusWrites;
        (pot.*step)(PanelButton::Command3, Right);
        EXPECT_EQ(pot.Board.ButtonBits, 0x7B);
        EXPECT_EQ(pot.Board.InterruptFlags, 0);
        EXPECT_EQ(pot.Window.StatusText, "stale");
        EXPECT_EQ(pot.Window.StatusWrites, writes);
    };
    // The right press latches, clearing bit 0x04 to give 0x7B; its release and the next press are
    // the steps LatchButton refuses.
    pot.OnButtonMouseDown(PanelButton::Command3, Right);
    expectNothingFrom(&pot::Pot::OnButtonMouseUp);   // the release of the first right click
    expectNothingFrom(&pot::Pot::OnButtonMouseDown); // the press of the second
}

// The failure only makes the next start refuse; a running heater keeps heating.
TEST_F(PotButtons, HeaterFailureButtonBlocksOnlyTheNextStart) {
    // These two actuator writes from the kernel leave the heater on, which the ASSERT checks.
    bridge.KernelWrite(static_cast<bridge::RegisterAddress>(pot::PotRegister::ActuatorPort), 0x08);
    bridge.KernelWrite(static_cast<bridge::RegisterAddress>(pot::PotRegister::ActuatorPort), 0x0C);
    ASSERT_TRUE(pot.State.HeaterOn);
    pot.Board.InterruptFlags = 0;
    const long writes = pot.Window.StatusWrites;

    pot.OnButtonMouseDown(PanelButton::Command6, Left);
    EXPECT_FALSE(pot.State.HeaterIntact);
    EXPECT_TRUE(pot.State.HeaterOn);
    EXPECT_EQ(pot.Window.StatusWrites, writes);
    const double before = pot.GetTemperature();
    pot.OnTimer1Tick();
    EXPECT_GT(pot.GetTemperature(), before);

    // Repeating them now ends with the heater off, because HeaterIntact is false.
    bridge.KernelWrite(static_cast<bridge::RegisterAddress>(pot::PotRegister::ActuatorPort), 0x08);
    bridge.KernelWrite(static_cast<bridge::RegisterAddress>(pot::PotRegister::ActuatorPort), 0x0C);
    EXPECT_FALSE(pot.State.HeaterOn);

    pot.OnButtonMouseUp(PanelButton::Command6, Left);
    EXPECT_TRUE(pot.State.HeaterIntact);
    // Command6 touches neither ButtonBits, the flags nor the interrupt list.
    EXPECT_EQ(pot.Board.ButtonBits, 0x7F);
    EXPECT_EQ(pot.Board.InterruptFlags, 0);
    EXPECT_TRUE(bridge.Interrupts.empty());
}

TEST_F(PotButtons, LeftClickOnALatchedHeaterFailureButtonCountsBothWays) {
    pot.OnButtonMouseDown(PanelButton::Command6, Right);
    pot.OnButtonMouseUp(PanelButton::Command6, Right);
    ASSERT_FALSE(pot.State.HeaterIntact);
    // The right click latched the failure; this left press keeps it, and the left release mends
    // the heater while the font stays Held.
    pot.OnButtonMouseDown(PanelButton::Command6, Left);
    EXPECT_FALSE(pot.State.HeaterIntact);
    pot.OnButtonMouseUp(PanelButton::Command6, Left);
    EXPECT_TRUE(pot.State.HeaterIntact);
    EXPECT_EQ(FontOf(PanelButton::Command6), Held);
}

// The reset mends the heater but leaves the caption bold; the next right click ends the latch.
TEST_F(PotButtons, ResetMendsTheHeaterButLeavesTheLatch) {
    Click(PanelButton::Command6, Right);
    pot.OnCommand7Click();
    EXPECT_TRUE(pot.State.HeaterIntact);
    EXPECT_EQ(FontOf(PanelButton::Command6), Held);

    pot.OnButtonMouseDown(PanelButton::Command6, Right);
    EXPECT_TRUE(pot.State.HeaterIntact);
    EXPECT_EQ(FontOf(PanelButton::Command6), Releasing);
    pot.OnButtonMouseUp(PanelButton::Command6, Right);
    EXPECT_TRUE(pot.State.HeaterIntact);
    EXPECT_EQ(FontOf(PanelButton::Command6), Free);
}

} // namespace
