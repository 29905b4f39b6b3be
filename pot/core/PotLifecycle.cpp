// The pot window's life: the load with its one failure path, the close, the kernel's start and
// stop, and the reset button. The kernel counts as running exactly while Timer1 is enabled.
#include "pot/core/Pot.h"
#include "pot/core/PotRegisterMap.h"
#include "pot/core/PotTexts.h"

namespace pot {

namespace {

constexpr float LevelBarMaximum = 3000; // hundredths of a centimetre: 30 cm, a full pot
constexpr float LevelBarMinimum = 0;
constexpr int SliderMiddle = 3;
constexpr double NormalTimeRate = 1.0;
constexpr std::int16_t InterruptSenseAtLoad = 0x20;
constexpr std::string_view MessageLineBreak = "\r\n";

MessageBox ConnectionRefusedBox() {
    std::string text(MsgConnectionRefused);
    text += MessageLineBreak;
    text += MsgRestartAdvice;
    return MessageBox{std::string(ProgramTitle), text};
}

} // namespace

bool Pot::OnLoad() {
    if (!ConnectAndMapRegisters()) {
        Window.Message = ConnectionRefusedBox();
        return false;
    }
    Window.WaterLevel.Max = LevelBarMaximum;
    Window.WaterLevel.Min = LevelBarMinimum;
    Window.WaterLevel.Value = LevelBarMinimum;
    // Set by the program, so neither slider's click handler runs: Timer1 keeps its interval.
    Window.Slider1 = SliderMiddle;
    Window.Slider2 = SliderMiddle;
    Board.TimeRate = NormalTimeRate;
    Board.InterruptSense = InterruptSenseAtLoad;
    Board.InterruptFlags = 0;
    Board.ButtonBits = ButtonsReleased;
    Board.LastActuatorByte = 0;
    SelectOption1();
    ClearOption2();
    Window.WarningVisible = false;
    Window.WaterSupplyVisible = false;
    ResetInternalState();
    return true;
}

void Pot::OnUnload() {
    bridge_.Disconnect();
}

void Pot::KernelStarted() {
    ResetInternalState();
    Board.LastActuatorByte = 0;
    Window.Timer1Enabled = true;
}

void Pot::KernelStopped() {
    Window.Timer1Enabled = false;
}

void Pot::OnCommand7Click() {
    ResetInternalState();
    Board.LastActuatorByte = 0;
}

bool Pot::ConnectAndMapRegisters() {
    try {
        bridge_.Connect();
        for (const PotRegister reg : PotRegisters) {
            bridge_.MapRegister(static_cast<bridge::RegisterAddress>(reg), bridge::MapRegisterFlag);
        }
    } catch (const bridge::BridgeError&) {
        // Shown as the refused-connection box; the failure's own text means nothing to the user.
        return false;
    }
    return true;
}

} // namespace pot
