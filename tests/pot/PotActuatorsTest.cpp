/*
 * Drives a loaded Pot through its switching procedures and its lid and supply clicks against a
 * fake device bridge. It checks state flags, lamp looks, the status line and interrupt requests.
 * At each interrupt request, SnapshotBridge copies the lid, supply, box and flag values the pot
 * holds at that moment, so tests can check the order in which a click changes state and requests
 * the interrupt. With the fake kernel started, requests are recorded; with it stopped, none are
 * recorded and some paths leave a notice instead.
 */
#include "pot/core/Pot.h"
#include "pot/core/PotRegisterMap.h"
#include "pot/core/PotTexts.h"
#include "tests/support/FakeDeviceBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pot::LampLook;

// Records, at each interrupt request, what the kernel's handler would find.
class SnapshotBridge : public testing_support::FakeDeviceBridge {
public:
    // Values copied from the watched pot when a request arrives, before the base bridge handles
    // it.
    struct Seen {
        bool TopOpen;
        bool WaterSupplyOn;
        bool BoxVisible;
        std::int16_t InterruptFlags;
    };

    // Reads Watched without a check, so Watched must point at the pot before anything can request
    // an interrupt; the fixture sets it ahead of OnLoad.
    void RequestInterrupt(bridge::InterruptVector vector) override {
        AtRequest.push_back({Watched->State.TopOpen, Watched->State.WaterSupplyOn,
                             Watched->Window.WaterSupplyVisible, Watched->Board.InterruptFlags});
        FakeDeviceBridge::RequestInterrupt(vector);
    }

    const pot::Pot* Watched = nullptr;
    std::vector<Seen> AtRequest;
};

class PotActuators : public ::testing::Test {
protected:
    void SetUp() override {
        bridge.Watched = &pot;
        ASSERT_TRUE(pot.OnLoad());
    }

    // Lid open with the supply running, as the user gets there.
    void OpenAndFill() {
        pot.OnCommandOpenPotClick();
        pot.OnWaterSupplyClick(true);
    }

    // Declared before pot, so it is constructed first and destroyed after pot, which is
    // constructed from it.
    SnapshotBridge bridge;
    pot::Pot pot{bridge};
};

using Procedure = void (pot::Pot::*)();

// Each switching procedure refreshes the status, also when its flag already had the value or,
// for the heater, when the start is refused (the power is off after the load).
TEST_F(PotActuators, EveryProcedureEndsWithAStatusRefresh) {
    // All entries run on the same pot, so state carries over from one to the next. Running each
    // twice makes the second call meet a flag that already has its value.
    const struct {
        const char* Name;
        Procedure Run;
    } procedures[] = {
        {"StartSupplyOut", &pot::Pot::StartSupplyOut},
        {"StopSupplyOut", &pot::Pot::StopSupplyOut},
        {"LockTop", &pot::Pot::LockTop},
        {"UnlockTop", &pot::Pot::UnlockTop},
        {"StartHeater", &pot::Pot::StartHeater},
        {"StopHeater", &pot::Pot::StopHeater},
        {"SupplyHeaterPower", &pot::Pot::SupplyHeaterPower},
        {"CutHeaterPower", &pot::Pot::CutHeaterPower},
        {"StartWaterSupply", &pot::Pot::StartWaterSupply},
        {"StopWaterSupply", &pot::Pot::StopWaterSupply},
    };
    for (const auto& procedure : procedures) {
        SCOPED_TRACE(procedure.Name);
        for (int time = 0; time < 2; ++time) {
            // Planting a non-empty text shows that the call itself cleared it; a status that was
            // not refreshed would stay "stale".
            pot.Window.StatusText = "stale";
            (pot.*procedure.Run)();
            EXPECT_EQ(pot.Window.StatusText, "");
        }
    }
}

TEST_F(PotActuators, ProceduresSwitchTheirFlagAndItsLamp) {
    pot.StartSupplyOut();
    EXPECT_TRUE(pot.State.SupplyOut);
    EXPECT_EQ(pot.Window.Check_SupplyOut.Look, LampLook::Lit);
    pot.StartWaterSupply();
    EXPECT_TRUE(pot.State.WaterSupplyOn);
    EXPECT_EQ(pot.Window.Label_WaterSupply.Look, LampLook::Lit);
    pot.StopSupplyOut();
    pot.StopWaterSupply();
    EXPECT_FALSE(pot.State.SupplyOut);
    EXPECT_FALSE(pot.State.WaterSupplyOn);
    EXPECT_EQ(pot.Window.Check_SupplyOut.Look, LampLook::Unlit);
    EXPECT_EQ(pot.Window.Label_WaterSupply.Look, LampLook::Unlit);
}

TEST_F(PotActuators, HeaterStartsOnlyWithPowerOnAndHeaterIntact) {
    const struct {
        bool Power;
        bool Intact;
        bool Starts;
    } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "power " << c.Power << ", intact " << c.Intact);
        // Reset each round, so every case starts with the heater off and its result comes only
        // from this StartHeater call.
        pot.State.HeaterOn = false;
        pot.State.HeaterPowerSupply = c.Power;
        pot.State.HeaterIntact = c.Intact;
        pot.StartHeater();
        EXPECT_EQ(pot.State.HeaterOn, c.Starts);
        EXPECT_EQ(pot.Window.Check_HeaterOn.Look, c.Starts ? LampLook::Lit : LampLook::Unlit);
    }
}

TEST_F(PotActuators, PowerComingOnDoesNotStartTheHeaterAndCuttingItStopsIt) {
    pot.SupplyHeaterPower();
    EXPECT_TRUE(pot.State.HeaterPowerSupply);
    EXPECT_FALSE(pot.State.HeaterOn);
    pot.StartHeater();
    ASSERT_TRUE(pot.State.HeaterOn);
    pot.CutHeaterPower();
    EXPECT_FALSE(pot.State.HeaterPowerSupply);
    EXPECT_FALSE(pot.State.HeaterOn);
    // Power returning after a cut does not restart the heater.
    pot.SupplyHeaterPower();
    EXPECT_FALSE(pot.State.HeaterOn);
}

TEST_F(PotActuators, LockHidesBothLidButtonsUntilUnlockAndSurvivesAReset) {
    pot.OnCommandOpenPotClick();
    pot.LockTop();
    EXPECT_FALSE(pot.Window.Command_openPotVisible);
    EXPECT_FALSE(pot.Window.Command_closePotVisible);
    EXPECT_TRUE(pot.IsTopOpen()) << "the lock does not move the lid";
    EXPECT_EQ(pot.Window.Check_Lock.Look, LampLook::Lit);

    // OnCommand7Click resets the pot: the lid closes, but TopLock and the hidden lid buttons stay.
    pot.OnCommand7Click();
    EXPECT_TRUE(pot.State.TopLock);
    EXPECT_FALSE(pot.IsTopOpen());
    EXPECT_FALSE(pot.Window.Command_openPotVisible);
    EXPECT_FALSE(pot.Window.Command_closePotVisible);
    EXPECT_EQ(pot.Window.Check_Lock.Look, LampLook::Lit);

    pot.UnlockTop();
    EXPECT_TRUE(pot.Window.Command_openPotVisible);
    EXPECT_TRUE(pot.Window.Command_closePotVisible);
    EXPECT_EQ(pot.Window.Check_Lock.Look, LampLook::Unlit);
}

TEST_F(PotActuators, OpeningALockedLidOnlyWritesTheNotice) {
    bridge.StartKernel();
    pot.LockTop();
    // The kernel runs, yet no interrupt is recorded, so a locked OpenTop requests none.
    pot.OpenTop();
    EXPECT_FALSE(pot.IsTopOpen());
    EXPECT_EQ(pot.Window.StatusText, pot::MsgTopLocked);
    EXPECT_TRUE(bridge.Interrupts.empty());
}

// The kernel's handler finds the lid open, the box shown and bit 2 already set.
TEST_F(PotActuators, OpenClickRequestsInterrupt14AfterSettingBit2) {
    bridge.StartKernel();
    pot.OnCommandOpenPotClick();
    EXPECT_TRUE(pot.IsTopOpen());
    EXPECT_EQ(pot.Window.Check_TopOpen.Look, LampLook::Lit);
    ASSERT_EQ(bridge.Interrupts, std::vector<bridge::InterruptVector>{pot::TopVector});
    // The last snapshot holds the pot as it was at the request; InterruptFlags equal to FlagTop
    // there shows the bit was set before the request was made.
    const auto& seen = bridge.AtRequest.back();
    EXPECT_TRUE(seen.TopOpen);
    EXPECT_TRUE(seen.BoxVisible);
    EXPECT_EQ(seen.InterruptFlags, pot::FlagTop);
}

TEST_F(PotActuators, OpenClickOnAnOpenLidOnlyShowsTheBoxAndSetsBit2) {
    bridge.StartKernel();
    pot.OnCommandOpenPotClick();
    // Undo the first click's box and bit, so the second click is seen to restore both. The
    // unchanged StatusWrites and the single recorded interrupt show that it neither refreshes the
    // status nor requests again.
    pot.Window.WaterSupplyVisible = false;
    pot.Board.InterruptFlags = 0;
    const long writes = pot.Window.StatusWrites;

    pot.OnCommandOpenPotClick();
    EXPECT_TRUE(pot.Window.WaterSupplyVisible);
    EXPECT_EQ(pot.Board.InterruptFlags, pot::FlagTop);
    EXPECT_EQ(pot.Window.StatusWrites, writes);
    EXPECT_EQ(bridge.Interrupts.size(), 1u);
}

// Also with the supply running and the kernel stopped: the box goes and bit 2 is set.
TEST_F(PotActuators, CloseClickOnAClosedLidOnlyHidesTheBoxAndSetsBit2) {
    // No open click precedes this, so the lid is still closed from the load when the close click
    // comes.
    pot.OnWaterSupplyClick(true);
    pot.Window.WaterSupplyVisible = true;
    const long writes = pot.Window.StatusWrites;

    pot.OnCommandClosePotClick();
    EXPECT_FALSE(pot.Window.WaterSupplyVisible);
    EXPECT_EQ(pot.Board.InterruptFlags, pot::FlagTop);
    EXPECT_TRUE(pot.State.WaterSupplyOn);
    EXPECT_EQ(pot.Window.StatusWrites, writes);
}

// The interrupt comes between the two refreshes, before the close click sets bit 2.
TEST_F(PotActuators, ClosingWhileFillingWithTheKernelRunning) {
    bridge.StartKernel();
    OpenAndFill();
    // Clears the bit the open click set, so zero flags in the snapshot prove the close request
    // came before this click set the bit again.
    bridge.KernelWrite(static_cast<bridge::RegisterAddress>(pot::PotRegister::InterruptFlags), 0);

    pot.OnCommandClosePotClick();
    // One TopVector comes from the open click in OpenAndFill and one from the close click.
    ASSERT_EQ(bridge.Interrupts,
              (std::vector<bridge::InterruptVector>{pot::TopVector, pot::TopVector}));
    // At the request the lid is already closed and the box hidden, but the supply is still on; it
    // is stopped only afterwards.
    const auto& seen = bridge.AtRequest.back();
    EXPECT_FALSE(seen.TopOpen);
    EXPECT_TRUE(seen.WaterSupplyOn);
    EXPECT_FALSE(seen.BoxVisible);
    EXPECT_EQ(seen.InterruptFlags, 0);

    EXPECT_FALSE(pot.IsTopOpen());
    EXPECT_FALSE(pot.State.WaterSupplyOn);
    EXPECT_EQ(pot.Window.StatusText, pot::MsgTopClosedWhileFilling);
    EXPECT_EQ(pot.Board.InterruptFlags, pot::FlagTop);
    EXPECT_FALSE(pot.Window.WaterSupplyVisible);
    EXPECT_TRUE(pot.Window.WaterSupplyTicked);
}

TEST_F(PotActuators, ClosingWhileFillingWithTheKernelStoppedEndsOnTheHumanError) {
    // With the kernel stopped no request is recorded, yet the lid closes, the supply stops and the
    // notice remains.
    OpenAndFill();
    pot.OnCommandClosePotClick();
    EXPECT_FALSE(pot.IsTopOpen());
    EXPECT_FALSE(pot.State.WaterSupplyOn);
    EXPECT_EQ(pot.Window.StatusText, pot::MsgTopClosedWhileFilling);
    EXPECT_TRUE(bridge.Interrupts.empty());
}

// The box comes back ticked with no supply: the first click stops (nothing), the second starts.
TEST_F(PotActuators, BoxKeepsItsTickAfterTheLidClosedWhileFilling) {
    OpenAndFill();
    pot.OnCommandClosePotClick();
    pot.OnCommandOpenPotClick();
    EXPECT_TRUE(pot.Window.WaterSupplyVisible);
    EXPECT_TRUE(pot.Window.WaterSupplyTicked);
    EXPECT_FALSE(pot.State.WaterSupplyOn);
    // With the supply already off, unticking is a stop with nothing to stop; only the tick that
    // follows starts it.
    pot.OnWaterSupplyClick(false);
    EXPECT_FALSE(pot.State.WaterSupplyOn);
    pot.OnWaterSupplyClick(true);
    EXPECT_TRUE(pot.State.WaterSupplyOn);
}

// The refresh writes the pump alarm; the dropped request's notice then replaces it.
TEST_F(PotActuators, OpeningWithTheKernelStoppedWhilePumpingEndsOnTheNotice) {
    pot.StartSupplyOut();
    pot.OnCommandOpenPotClick();
    EXPECT_TRUE(pot.IsTopOpen());
    EXPECT_EQ(pot.Window.StatusText, pot::MsgKernelNotRunning);
    EXPECT_TRUE(bridge.Interrupts.empty());
    // The top bit is set even though the request was dropped.
    EXPECT_EQ(pot.Board.InterruptFlags, pot::FlagTop);

    // Stopping and restarting the pump forces a refresh, which now shows the alarm for pumping
    // with the lid open.
    pot.StopSupplyOut();
    pot.StartSupplyOut();
    EXPECT_EQ(pot.Window.StatusText, pot::AlarmPumpWithTopOpen);
}

TEST_F(PotActuators, AResetClosesTheLidButLeavesTheBoxShownAndTicked) {
    OpenAndFill();
    pot.OnCommand7Click();
    EXPECT_FALSE(pot.IsTopOpen());
    EXPECT_FALSE(pot.State.WaterSupplyOn);
    EXPECT_TRUE(pot.Window.WaterSupplyVisible);
    EXPECT_TRUE(pot.Window.WaterSupplyTicked);

    pot.OnWaterSupplyClick(false);
    pot.OnWaterSupplyClick(true);
    EXPECT_TRUE(pot.State.WaterSupplyOn);
    // The reset already closed the lid, so this close click finds it closed and leaves the supply
    // running.
    pot.OnCommandClosePotClick();
    EXPECT_TRUE(pot.State.WaterSupplyOn) << "the lid was already closed";
}

// A relay that went away must not take the pot with it: the state change stands.
TEST_F(PotActuators, AFailedInterruptRequestIsCaught) {
    bridge.StartKernel();
    // The fake's request is made to fail; the open click and the button press must still complete
    // without throwing.
    bridge.FailRequestInterrupt = true;
    EXPECT_NO_THROW(pot.OnCommandOpenPotClick());
    EXPECT_TRUE(pot.IsTopOpen());
    EXPECT_EQ(pot.Board.InterruptFlags, pot::FlagTop);
    EXPECT_NO_THROW(pot.OnButtonMouseDown(pot::PanelButton::Command1, 1));
    // 0x7F with Command1's bit 0x01 cleared: the press is stored although its interrupt request
    // failed.
    EXPECT_EQ(pot.Board.ButtonBits, 0x7E);
    EXPECT_TRUE(bridge.Interrupts.empty());
}

} // namespace
