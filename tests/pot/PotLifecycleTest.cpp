/*
 * Drives the pot's life cycle against a FakeDeviceBridge that records calls, register mappings,
 * disconnects and interrupts, and can be made to fail the connect or a chosen registration. OnLoad
 * connects and then maps fourteen registers; a refusal at either step shows a message box and
 * leaves the record as constructed. StartKernel on the bridge resets the pot and enables Timer1,
 * StopKernel only disables the timer, and the reset button (OnCommand7Click) resets without
 * touching the timer. The tests also check that resets keep board registers and window controls,
 * and that every close disconnects exactly once.
 */
#include "pot/core/Pot.h"
#include "pot/core/PotRegisterMap.h"
#include "tests/support/FakeDeviceBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fake = testing_support::FakeDeviceBridge;
using pot::LampLook;

// The actuator register address, taken from the register map so that kernel writes reach the pot's
// actuator handler.
constexpr bridge::RegisterAddress ActuatorPort =
    static_cast<bridge::RegisterAddress>(pot::PotRegister::ActuatorPort);

// Title and text the refusal box must carry, compared exactly.
const std::string RefusedTitle = "Brimora(H8-3069F)";
const std::string RefusedText =
    "Tramlexとの接続が拒否されました。直前の終了処理が正しく行われていない可能性があります。"
    "\r\n"
    "タスクトレイのKORVANT/QLX Tramlex を強制終了し、ポットを再起動してください。";

class PotLifecycle : public ::testing::Test {
protected:
    Fake bridge;
    pot::Pot pot{bridge};
};

// The mappings follow the table order, and each entry carries the value 1 beside its address.
TEST_F(PotLifecycle, LoadConnectsThenMapsTheFourteenRegistersInTableOrder) {
    ASSERT_TRUE(pot.OnLoad());
    std::vector<std::string> calls{"Connect"};
    calls.insert(calls.end(), 14, "MapRegister");
    EXPECT_EQ(bridge.Calls, calls);
    const std::vector<Fake::Mapping> expected = {
        {0xFEEF00, 1}, {0xFEEF01, 1}, {0xFEEF02, 1}, {0xFEEF03, 1}, {0xFEE014, 1},
        {0xFEE016, 1}, {0xFFFFD1, 1}, {0xFFFFD3, 1}, {0xFFFFD6, 1}, {0xFFFFD9, 1},
        {0xFFFFDA, 1}, {0xFFFFE0, 1}, {0xFFFFE1, 1}, {0xFFFFE8, 1},
    };
    EXPECT_EQ(bridge.Mappings, expected);
    // A successful load raises no message box.
    EXPECT_FALSE(pot.Window.Message.has_value());
}

// A refused start sets nothing: the record stays as the window created it.
void ExpectNothingSetAfterTheRefusal(const pot::Pot& pot) {
    ASSERT_TRUE(pot.Window.Message.has_value());
    EXPECT_EQ(pot.Window.Message->Title, RefusedTitle);
    EXPECT_EQ(pot.Window.Message->Text, RefusedText);
    EXPECT_EQ(pot.Board.TimeRate, 0.0);
    EXPECT_EQ(pot.Board.ButtonBits, 0);
    EXPECT_EQ(pot.Board.InterruptSense, 0);
    EXPECT_EQ(pot.Window.WaterLevel.Max, 100);
    EXPECT_EQ(pot.Window.Slider1, 0);
    EXPECT_FALSE(pot.Window.Option1);
    EXPECT_TRUE(pot.Window.WarningVisible);
    EXPECT_TRUE(pot.Window.WaterSupplyVisible);
    // Appearance stays 0 only when no reset has run.
    EXPECT_EQ(pot.State.Appearance, 0) << "no reset";
    EXPECT_EQ(pot.Window.StatusWrites, 0);
}

// Even when the connect fails, the close still calls Disconnect, once.
TEST_F(PotLifecycle, RefusedConnectShowsTheBoxAndTheCloseDisconnectsOnce) {
    bridge.FailConnect = true;
    EXPECT_FALSE(pot.OnLoad());
    EXPECT_EQ(bridge.MapRegisterCount, 0);
    ExpectNothingSetAfterTheRefusal(pot);

    pot.OnUnload();
    EXPECT_EQ(bridge.DisconnectCount, 1);
}

// The failure counts calls from one, so the eighth call fails, seven mappings are recorded, and
// the last is the table's seventh address.
TEST_F(PotLifecycle, RefusedEighthRegistrationStopsTheLoadThere) {
    bridge.FailMapRegisterAt = 8;
    EXPECT_FALSE(pot.OnLoad());
    EXPECT_EQ(bridge.MapRegisterCount, 8);
    ASSERT_EQ(bridge.Mappings.size(), 7u);
    EXPECT_EQ(bridge.Mappings.back().Address, 0xFFFFD1);
    ExpectNothingSetAfterTheRefusal(pot);

    pot.OnUnload();
    EXPECT_EQ(bridge.DisconnectCount, 1);
    // Disconnect is the last call, so nothing is mapped or sent after the close.
    EXPECT_EQ(bridge.Calls.back(), "Disconnect");
}

TEST_F(PotLifecycle, StateRightAfterTheLoad) {
    ASSERT_TRUE(pot.OnLoad());
    const auto& w = pot.Window;
    EXPECT_EQ(w.StatusText, "");
    for (const auto* lamp : {&w.Check_TopOpen, &w.Check_SupplyOut, &w.Label_WaterSupply,
                             &w.Check_HeaterOn, &w.Check_Lock, &w.Check_HeaterPowerSupply}) {
        EXPECT_EQ(lamp->Look, LampLook::Unlit);
    }
    for (const auto& lamp : w.Check_WaterLevel) {
        EXPECT_EQ(lamp.Look, LampLook::Unlit);
    }
    EXPECT_EQ(w.Label_WaterQuantity, " 0 cm");
    EXPECT_EQ(w.Label_LastTime, " 0 秒");
    EXPECT_EQ(w.Label_Temperature, " 20.5 ℃");
    EXPECT_EQ(w.Label_HeatQuantity, " 24020.7 cal");
    EXPECT_EQ(w.WaterLevel.Min, 0);
    EXPECT_EQ(w.WaterLevel.Max, 3000);
    EXPECT_EQ(w.WaterLevel.Value, 0);
    EXPECT_EQ(w.Picture, 1);
    EXPECT_TRUE(w.Option1);
    EXPECT_FALSE(w.Option2);
    EXPECT_FALSE(w.WaterSupplyVisible);
    EXPECT_FALSE(w.WarningVisible);
    EXPECT_TRUE(w.Command_openPotVisible);
    EXPECT_TRUE(w.Command_closePotVisible);
    EXPECT_TRUE(w.HighIndicatorVisible);
    EXPECT_TRUE(w.EcoIndicatorVisible);
    EXPECT_TRUE(w.MilkIndicatorVisible);
    // Until the kernel drives them, the front-panel lamps keep the Created look rather than Unlit.
    EXPECT_EQ(w.Boil.Look, LampLook::Created) << "front-panel lamps wait for the kernel";
    EXPECT_EQ(w.LockIndicator.Look, LampLook::Created);
    EXPECT_EQ(w.Temperature, "-888");
    EXPECT_FALSE(w.Timer1Enabled);
    EXPECT_EQ(w.Timer1Interval, 200);
    EXPECT_EQ(w.Slider1, 3);
    EXPECT_EQ(w.Slider2, 3);

    // The load, not the reset, sets these board values: all seven button bits high and interrupt
    // sense 0x20.
    EXPECT_EQ(pot.Board.TimeRate, 1.0);
    EXPECT_EQ(pot.Board.InterruptSense, 0x20);
    EXPECT_EQ(pot.Board.InterruptFlags, 0);
    EXPECT_EQ(pot.Board.ButtonBits, 0x7F);
    EXPECT_EQ(pot.Board.LastActuatorByte, 0);
    EXPECT_EQ(pot.State.SpecificHeat, 1.0);
    EXPECT_EQ(pot.State.EvaporationRate, 1.0);
    EXPECT_TRUE(pot.State.HeaterIntact);
}

// The kernel's same byte again brings pump and power back but not the heater: its bit comes
// first and finds the power off.
TEST_F(PotLifecycle, KernelStartResetsThePotAndStartsTheTimer) {
    ASSERT_TRUE(pot.OnLoad());
    // Power is turned on first, so the heater bit in the next byte finds it on and HeaterOn
    // becomes true.
    bridge.KernelWrite(ActuatorPort, 0x08);
    bridge.KernelWrite(ActuatorPort, 0x0D);
    pot.State.WaterQuantity = 1000;
    pot.State.HeatQuantity = 1e6;
    ASSERT_TRUE(pot.State.HeaterOn);

    bridge.StartKernel();
    EXPECT_TRUE(pot.Window.Timer1Enabled);
    EXPECT_EQ(pot.State.WaterQuantity, 0);
    EXPECT_EQ(pot.GetTemperature(), 293.65);
    EXPECT_FALSE(pot.State.SupplyOut);
    EXPECT_FALSE(pot.State.HeaterOn);
    EXPECT_FALSE(pot.State.HeaterPowerSupply);
    EXPECT_EQ(pot.Board.LastActuatorByte, 0);

    bridge.KernelWrite(ActuatorPort, 0x0D);
    EXPECT_TRUE(pot.State.SupplyOut);
    EXPECT_TRUE(pot.State.HeaterPowerSupply);
    EXPECT_FALSE(pot.State.HeaterOn);
    EXPECT_EQ(pot.Board.LastActuatorByte, 0x0D);
}

// A start while the timer already runs still resets the elapsed time, and the timer stays enabled.
TEST_F(PotLifecycle, SecondKernelStartResetsAgainWithTheTimerRunning) {
    ASSERT_TRUE(pot.OnLoad());
    bridge.StartKernel();
    pot.OnTimer1Tick();
    ASSERT_GT(pot.State.LastTime, 0);
    bridge.StartKernel();
    EXPECT_EQ(pot.State.LastTime, 0);
    EXPECT_TRUE(pot.Window.Timer1Enabled);
}

TEST_F(PotLifecycle, KernelStopOnlyStopsTheTimer) {
    ASSERT_TRUE(pot.OnLoad());
    bridge.StartKernel();
    pot.OnTimer1Tick();
    pot.OnTimer1Tick();
    const double lastTime = pot.State.LastTime;
    const std::string readOut = pot.Window.Label_LastTime;

    bridge.StopKernel();
    EXPECT_FALSE(pot.Window.Timer1Enabled);
    EXPECT_EQ(pot.State.LastTime, lastTime);
    EXPECT_EQ(pot.Window.Label_LastTime, readOut);

    // With the kernel stopped, a button press raises no interrupt and only writes the
    // ignored-request text.
    pot.OnButtonMouseDown(pot::PanelButton::Command2, 1);
    EXPECT_TRUE(bridge.Interrupts.empty());
    EXPECT_EQ(pot.Window.StatusText, "カーネルが起動していないので要求を無視しました");

    bridge.StartKernel();
    EXPECT_EQ(pot.State.LastTime, 0);
}

TEST_F(PotLifecycle, ResetButtonResetsWithoutTouchingTheTimer) {
    ASSERT_TRUE(pot.OnLoad());
    // 0x01 turns the pump on (SupplyOut), which lets the test see the reset clear it.
    bridge.KernelWrite(ActuatorPort, 0x01);
    pot.OnCommand7Click();
    EXPECT_FALSE(pot.State.SupplyOut);
    EXPECT_EQ(pot.Board.LastActuatorByte, 0);
    EXPECT_FALSE(pot.Window.Timer1Enabled);

    // After a kernel start the timer is on, and a reset leaves it on.
    bridge.StartKernel();
    pot.OnCommand7Click();
    EXPECT_TRUE(pot.Window.Timer1Enabled);
}

// A reset of the inside state leaves the window's own record and controls.
TEST_F(PotLifecycle, ResetsLeaveTheWindowsRecord) {
    ASSERT_TRUE(pot.OnLoad());
    pot.OnSlider1Click(5);
    pot.OnSlider2Click(6);
    pot.OnButtonMouseDown(pot::PanelButton::Command4, 2);
    pot.OnCommandOpenPotClick();
    pot.OnWaterSupplyClick(true);
    bridge.KernelWrite(ActuatorPort, pot::ActuatorWarning);
    bridge.KernelWrite(static_cast<bridge::RegisterAddress>(pot::PotRegister::InterruptSense),
                       0x11);
    bridge.KernelRead(static_cast<bridge::RegisterAddress>(pot::PotRegister::AdcControlStatus));
    // Reading TimeCounter0 after LastTime is set to 12.3 latches a count of 123, which both resets
    // must keep.
    pot.State.LastTime = 12.3;
    bridge.KernelRead(static_cast<bridge::RegisterAddress>(pot::PotRegister::TimeCounter0));
    const pot::BoardState board = pot.Board;
    const std::string display = pot.Window.Temperature;

    pot.OnCommand7Click();
    bridge.StartKernel();
    EXPECT_EQ(pot.Board.TimeRate, board.TimeRate);
    // The Command4 press made before the resets still holds bit 3 clear: 0x7F becomes 0x77.
    EXPECT_EQ(pot.Board.ButtonBits, 0x77);
    EXPECT_EQ(pot.Board.InterruptSense, 0x11);
    EXPECT_EQ(pot.Board.InterruptFlags, board.InterruptFlags);
    EXPECT_EQ(pot.Board.AdcSample, board.AdcSample);
    EXPECT_EQ(pot.Board.TimeCount, 123);
    // Of the board values, only the last actuator byte is cleared by the resets.
    EXPECT_EQ(pot.Board.LastActuatorByte, 0);
    EXPECT_EQ(pot.Window.Temperature, display);
    EXPECT_EQ(pot.Window.Slider1, 5);
    EXPECT_EQ(pot.Window.Slider2, 6);
    EXPECT_EQ(pot.Window.Timer1Interval, 100);
    EXPECT_TRUE(pot.Window.WaterSupplyVisible);
    EXPECT_TRUE(pot.Window.WaterSupplyTicked);
    EXPECT_TRUE(pot.Window.WarningVisible);
    EXPECT_TRUE(pot.Window.ButtonFonts[3].Bold);
}

// A close while the kernel runs still disconnects only once.
TEST_F(PotLifecycle, CloseWhileTheKernelRunsDisconnectsOnce) {
    ASSERT_TRUE(pot.OnLoad());
    bridge.StartKernel();
    pot.OnUnload();
    EXPECT_EQ(bridge.DisconnectCount, 1);
}

} // namespace
