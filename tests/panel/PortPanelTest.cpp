/*
 * Checks PortPanel, the panel logic behind the window, using a fake bridge and no widgets. A
 * loaded panel maps five registers. It holds one pending button code that a kernel read of H8P2DR
 * delivers once, and it shows writes to four registers as hexadecimal text in its Window state.
 * Bits 6 and 7 of writes to H8P4DR choose the LED bitmap files. The LoadedPanel fixture registers
 * the panel for bridge events before OnLoad, so the fake's KernelRead and KernelWrite reach it.
 */
#include "panel/core/PortPanel.h"
#include "panel/core/HexText.h"
#include "panel/core/PanelRegisters.h"
#include "tests/support/FakeDeviceBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using panel::PanelRegister;
using testing_support::FakeDeviceBridge;

// Each PanelRegister enumerator's value is the register's address; this cast gives the bridge's
// address type.
constexpr bridge::RegisterAddress Address(PanelRegister reg) {
    return static_cast<bridge::RegisterAddress>(reg);
}

constexpr bridge::RegisterAddress H8P2DDR = Address(PanelRegister::H8P2DDR);
constexpr bridge::RegisterAddress H8P2PCR = Address(PanelRegister::H8P2PCR);
constexpr bridge::RegisterAddress H8P2DR = Address(PanelRegister::H8P2DR);
constexpr bridge::RegisterAddress H8P4DDR = Address(PanelRegister::H8P4DDR);
constexpr bridge::RegisterAddress H8P4DR = Address(PanelRegister::H8P4DR);

// A panel that has loaded on a fake bridge and listens to it.
class LoadedPanel : public ::testing::Test {
protected:
    LoadedPanel() {
        // Registered before OnLoad so that kernel reads and writes in the tests reach the panel.
        // The load-only tests below skip this and check only the recorded calls.
        bridge.SetEvents(&panel);
        panel.OnLoad();
    }

    FakeDeviceBridge bridge;
    panel::PortPanel panel{bridge};
};

// --- Load and unload ------------------------------------------------------------------------

TEST(PortPanelLoad, ConnectsThenMapsTheFiveRegistersInOrderAndShowsTheIdleCode) {
    FakeDeviceBridge bridge;
    panel::PortPanel panel(bridge);
    panel.OnLoad();

    const std::vector<std::string> calls = {"Connect",     "MapRegister", "MapRegister",
                                            "MapRegister", "MapRegister", "MapRegister"};
    EXPECT_EQ(bridge.Calls, calls);
    // The five addresses in the order they are mapped, each with the same second field of 1.
    const std::vector<FakeDeviceBridge::Mapping> mappings = {
        {0xFEE001, 1}, {0xFEE03C, 1}, {0xFFFFD1, 1}, {0xFEE003, 1}, {0xFFFFD3, 1}};
    EXPECT_EQ(bridge.Mappings, mappings);
    // 0xFF is the idle code: no button is pending.
    EXPECT_EQ(panel.PendingButton, 0xFF);
    EXPECT_EQ(panel.Window.Label3, "FF");
    for (const std::string* label :
         {&panel.Window.Label1, &panel.Window.Label2, &panel.Window.Label4, &panel.Window.Label5}) {
        EXPECT_EQ(*label, "not init");
    }
    // Until port 4 is written, both images show the built-in picture and not a file.
    EXPECT_TRUE(panel.Window.Image1.BuiltIn);
    EXPECT_TRUE(panel.Window.Image2.BuiltIn);
}

TEST(PortPanelLoad, ARefusedConnectMapsNothingAndLeavesTheCodeUnset) {
    FakeDeviceBridge bridge;
    bridge.FailConnect = true;
    panel::PortPanel panel(bridge);

    // OnLoad passes the bridge's error on to its caller. Label3 stays "not init", so the idle code
    // is set only after every mapping succeeds.
    EXPECT_THROW(panel.OnLoad(), bridge::BridgeError);
    EXPECT_EQ(bridge.MapRegisterCount, 0);
    EXPECT_EQ(panel.Window.Label3, "not init");
}

TEST(PortPanelLoad, ARefusedThirdMapRegisterLeavesTheLaterRegistersUnmapped) {
    FakeDeviceBridge bridge;
    bridge.FailMapRegisterAt = 3;
    panel::PortPanel panel(bridge);

    EXPECT_THROW(panel.OnLoad(), bridge::BridgeError);
    // The count includes the refused third call, while Mappings holds only the two that succeeded.
    EXPECT_EQ(bridge.MapRegisterCount, 3);
    const std::vector<FakeDeviceBridge::Mapping> mappings = {{0xFEE001, 1}, {0xFEE03C, 1}};
    EXPECT_EQ(bridge.Mappings, mappings);
    EXPECT_EQ(panel.Window.Label3, "not init");
}

TEST_F(LoadedPanel, UnloadDisconnects) {
    panel.OnUnload();
    EXPECT_EQ(bridge.Calls.back(), "Disconnect");
    EXPECT_EQ(bridge.DisconnectCount, 1);
}

// --- Buttons on H8P2DR ----------------------------------------------------------------------

TEST_F(LoadedPanel, AReadWithNoClickAnswersIdle) {
    EXPECT_EQ(bridge.KernelRead(H8P2DR), 0xFF);
    EXPECT_EQ(bridge.KernelRead(H8P2DR), 0xFF);
}

struct ButtonCase {
    const char* Name;
    void (panel::PortPanel::*Click)();
    std::uint8_t Code;
    const char* Text;
};

class ButtonClick : public LoadedPanel, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonClick, IsReadOnceThenTheCodeGoesBackToIdle) {
    const ButtonCase& button = GetParam();
    (panel.*button.Click)();
    EXPECT_EQ(panel.Window.Label3, button.Text);

    EXPECT_EQ(bridge.KernelRead(H8P2DR), button.Code);
    // The read resets the pending code to idle, so a second read gets 0xFF.
    EXPECT_EQ(panel.PendingButton, 0xFF);
    EXPECT_EQ(panel.Window.Label3, "FF");
    EXPECT_EQ(bridge.KernelRead(H8P2DR), 0xFF);
}

INSTANTIATE_TEST_SUITE_P(
    PortPanel, ButtonClick,
    ::testing::Values(ButtonCase{"Start", &panel::PortPanel::OnCmdStartClick, 0xEF, "EF"},
                      ButtonCase{"Stop", &panel::PortPanel::OnCmdStopClick, 0xDF, "DF"},
                      ButtonCase{"Extension", &panel::PortPanel::OnCmdExtensionClick, 0xBF, "BF"}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return info.param.Name; });

TEST_F(LoadedPanel, ASecondClickBeforeAReadReplacesTheFirst) {
    panel.OnCmdStartClick();
    panel.OnCmdStopClick();
    EXPECT_EQ(bridge.KernelRead(H8P2DR), 0xDF);
    EXPECT_EQ(bridge.KernelRead(H8P2DR), 0xFF);
}

TEST_F(LoadedPanel, TheSameButtonTwiceBeforeAReadIsDeliveredOnce) {
    panel.OnCmdExtensionClick();
    panel.OnCmdExtensionClick();
    EXPECT_EQ(bridge.KernelRead(H8P2DR), 0xBF);
    EXPECT_EQ(bridge.KernelRead(H8P2DR), 0xFF);
}

TEST_F(LoadedPanel, AClickSendsNothingToTheRelay) {
    // Taking a copy of the call log before the click shows that the click makes no bridge call;
    // the code waits in the panel for a kernel read.
    const auto calls = bridge.Calls;
    panel.OnCmdStartClick();
    EXPECT_EQ(bridge.Calls, calls);
}

TEST_F(LoadedPanel, AWriteToH8P2DRChangesNothing) {
    panel.OnCmdStartClick();
    bridge.KernelWrite(H8P2DR, 0x12);
    // A kernel write to H8P2DR neither changes nor clears the pending button code.
    EXPECT_EQ(panel.PendingButton, 0xEF);
    EXPECT_EQ(panel.Window.Label3, "EF");
    EXPECT_EQ(bridge.KernelRead(H8P2DR), 0xEF);
}

// --- Reads of the other registers ---------------------------------------------------------

TEST_F(LoadedPanel, ReadsOfEveryOtherAddressAnswerZeroWhateverWasWritten) {
    // 0xFFFFD6 is not a mapped register, and it also answers 0.
    for (bridge::RegisterAddress address : {H8P2DDR, H8P2PCR, H8P4DDR, H8P4DR, 0xFFFFD6}) {
        bridge.KernelWrite(address, 0x5A);
        // Even with the fake's access value preset to 0x77 after a write of 0x5A, the whole read
        // returns 0.
        bridge.SetAccessValue(0x77);
        EXPECT_EQ(bridge.KernelReadWhole(address), 0) << std::hex << address;
    }
}

TEST_F(LoadedPanel, AReadOfAnotherAddressLeavesThePendingCode) {
    panel.OnCmdStopClick();
    bridge.KernelRead(H8P4DR);
    EXPECT_EQ(panel.Window.Label3, "DF");
    EXPECT_EQ(bridge.KernelRead(H8P2DR), 0xDF);
}

// --- Writes shown in hexadecimal ----------------------------------------------------------

struct WriteCase {
    bridge::RegisterByte Value;
    const char* Text;
};

class WrittenValueText : public LoadedPanel, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WrittenValueText, ShowsOnTheRegistersLabel) {
    const WriteCase& write = GetParam();
    // H8P2DR is left out because writes to it change nothing.
    bridge.KernelWrite(H8P2DDR, write.Value);
    bridge.KernelWrite(H8P2PCR, write.Value);
    bridge.KernelWrite(H8P4DDR, write.Value);
    bridge.KernelWrite(H8P4DR, write.Value);
    EXPECT_EQ(panel.Window.Label1, write.Text);
    EXPECT_EQ(panel.Window.Label2, write.Text);
    EXPECT_EQ(panel.Window.Label4, write.Text);
    EXPECT_EQ(panel.Window.Label5, write.Text);
}

// A written value is shown as the whole 32-bit integer, so a negative one gives eight digits.
INSTANTIATE_TEST_SUITE_P(PortPanel, WrittenValueText,
                         ::testing::Values(WriteCase{0, "0"}, WriteCase{10, "A"},
                                           WriteCase{0x3F, "3F"}, WriteCase{255, "FF"},
                                           WriteCase{256, "100"}, WriteCase{-1, "FFFFFFFF"},
                                           WriteCase{-128, "FFFFFF80"}));

TEST_F(LoadedPanel, EachWriteShowsOnlyOnItsOwnLabel) {
    bridge.KernelWrite(H8P2PCR, 0x21);
    EXPECT_EQ(panel.Window.Label1, "not init");
    EXPECT_EQ(panel.Window.Label2, "21");
    EXPECT_EQ(panel.Window.Label3, "FF");
    EXPECT_EQ(panel.Window.Label4, "not init");
    EXPECT_EQ(panel.Window.Label5, "not init");
    EXPECT_TRUE(panel.Window.Image1.BuiltIn);
}

TEST_F(LoadedPanel, AWriteToAnUnlistedAddressChangesNothing) {
    // A copy of the whole window state is taken before the write, to compare against.
    const panel::PanelWindowState before = panel.Window;
    bridge.KernelWrite(0xFFFFD6, 0x40);
    EXPECT_EQ(panel.Window.Label1, before.Label1);
    EXPECT_EQ(panel.Window.Label5, before.Label5);
    EXPECT_TRUE(panel.Window.Image1.BuiltIn);
    EXPECT_TRUE(panel.Window.Image2.BuiltIn);
}

TEST(HexText, FormatsAtTheGivenWidthWithoutLeadingZeros) {
    EXPECT_EQ(panel::GetHexText(0), "0");
    EXPECT_EQ(panel::GetHexText(0x7FFFFFFF), "7FFFFFFF");
    // INT32_MIN is 0x80000000 as 32 bits. GetHexText16 uses only the low 16 bits, so -1 gives
    // "FFFF".
    EXPECT_EQ(panel::GetHexText(INT32_MIN), "80000000");
    EXPECT_EQ(panel::GetHexText16(0), "0");
    EXPECT_EQ(panel::GetHexText16(0xEF), "EF");
    EXPECT_EQ(panel::GetHexText16(-1), "FFFF");
}

// --- LEDs on H8P4DR -------------------------------------------------------------------------

TEST_F(LoadedPanel, LedsShowTheBuiltInPictureUntilTheFirstWriteOfH8P4DR) {
    // A write to H8P4DDR neither switches the LEDs away from the built-in picture nor sets Label5.
    bridge.KernelWrite(H8P4DDR, 0xFF);
    EXPECT_TRUE(panel.Window.Image1.BuiltIn);
    EXPECT_TRUE(panel.Window.Image2.BuiltIn);
    EXPECT_EQ(panel.Window.Label5, "not init");

    bridge.KernelWrite(H8P4DR, 0x00);
    EXPECT_FALSE(panel.Window.Image1.BuiltIn);
    EXPECT_FALSE(panel.Window.Image2.BuiltIn);
}

struct LedCase {
    bridge::RegisterByte Value;
    const char* Text;
    const char* Led1File;
    const char* Led2File;
};

class LedChoice : public LoadedPanel, public ::testing::WithParamInterface<LedCase> {};

// The file chosen for each LED depends only on its bit: LED1 on bit 6 (0x40), LED2 on bit 7
// (0x80).
TEST_P(LedChoice, Led1FollowsBit6AndLed2Bit7) {
    const LedCase& write = GetParam();
    bridge.KernelWrite(H8P4DR, write.Value);
    EXPECT_EQ(panel.Window.Label5, write.Text);
    EXPECT_EQ(panel.Window.Image1.File, write.Led1File);
    EXPECT_EQ(panel.Window.Image2.File, write.Led2File);
}

// The LEDs take the value as a 16-bit integer; the label shows all 32 bits.
INSTANTIATE_TEST_SUITE_P(PortPanel, LedChoice,
                         ::testing::Values(LedCase{0x40, "40", "LED_ON.bmp", "LED_OFF.bmp"},
                                           LedCase{0x80, "80", "LED_OFF.bmp", "LED_ON.bmp"},
                                           LedCase{0xC0, "C0", "LED_ON.bmp", "LED_ON.bmp"},
                                           LedCase{0x3F, "3F", "LED_OFF.bmp", "LED_OFF.bmp"},
                                           LedCase{0x1FF40, "1FF40", "LED_ON.bmp", "LED_OFF.bmp"},
                                           LedCase{-64, "FFFFFFC0", "LED_ON.bmp", "LED_ON.bmp"}));

TEST_F(LoadedPanel, EveryWriteOfH8P4DRLoadsOnePicturePerLedLed1First) {
    bridge.KernelWrite(H8P4DR, 0xC0);
    // LoadNumber counts loads across both images, and LED1 loads first: the first write gives 1
    // and 2, and the repeat gives 3 and 4.
    EXPECT_EQ(panel.Window.Image1.LoadNumber, 1u);
    EXPECT_EQ(panel.Window.Image2.LoadNumber, 2u);

    // The same value again loads both files afresh.
    bridge.KernelWrite(H8P4DR, 0xC0);
    EXPECT_EQ(panel.Window.Image1.LoadNumber, 3u);
    EXPECT_EQ(panel.Window.Image2.LoadNumber, 4u);
    EXPECT_EQ(panel.Window.Image1.File, "LED_ON.bmp");
    EXPECT_EQ(panel.Window.Image2.File, "LED_ON.bmp");
}

TEST_F(LoadedPanel, OtherWritesLoadNoPicture) {
    bridge.KernelWrite(H8P4DR, 0x40);
    for (bridge::RegisterAddress address : {H8P2DDR, H8P2PCR, H8P2DR, H8P4DDR}) {
        // H8P2DR is written 0x80 too, which would light LED2 on port 4, but Image2 stays on
        // LED_OFF with no further load.
        bridge.KernelWrite(address, 0x80);
    }
    EXPECT_EQ(panel.Window.Image1.LoadNumber, 1u);
    EXPECT_EQ(panel.Window.Image2.LoadNumber, 2u);
    EXPECT_EQ(panel.Window.Image2.File, "LED_OFF.bmp");
}

// --- Kernel start and stop ------------------------------------------------------------------

TEST_F(LoadedPanel, AKernelStopAndRestartChangesNothing) {
    bridge.KernelWrite(H8P2DDR, 0x0F);
    bridge.KernelWrite(H8P4DR, 0x80);
    panel.OnCmdStartClick();
    const auto calls = bridge.Calls;

    // Stopping and restarting the kernel makes no bridge call and leaves the labels, the LED files
    // and the pending Start code as they were.
    bridge.StopKernel();
    bridge.StartKernel();

    EXPECT_EQ(bridge.Calls, calls);
    EXPECT_EQ(panel.Window.Label1, "F");
    EXPECT_EQ(panel.Window.Label3, "EF");
    EXPECT_EQ(panel.Window.Label5, "80");
    EXPECT_EQ(panel.Window.Image1.File, "LED_OFF.bmp");
    EXPECT_EQ(panel.Window.Image2.LoadNumber, 2u);
    EXPECT_EQ(bridge.KernelRead(H8P2DR), 0xEF);
}

} // namespace
