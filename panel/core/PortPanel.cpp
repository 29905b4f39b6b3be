#include "panel/core/PortPanel.h"

#include "panel/core/HexText.h"
#include "panel/core/PanelRegisters.h"

namespace panel {

PortPanel::PortPanel(bridge::DeviceBridge& bridge) : bridge_(bridge) {}

void PortPanel::OnLoad() {
    bridge_.Connect();
    for (PanelRegister reg : PanelRegisters) {
        bridge_.MapRegister(static_cast<bridge::RegisterAddress>(reg), bridge::MapRegisterFlag);
    }
    SetPendingButton(IdleButton);
}

void PortPanel::OnUnload() {
    bridge_.Disconnect();
}

void PortPanel::OnCmdStartClick() {
    SetPendingButton(StartButton);
}

void PortPanel::OnCmdStopClick() {
    SetPendingButton(StopButton);
}

void PortPanel::OnCmdExtensionClick() {
    SetPendingButton(ExtensionButton);
}

void PortPanel::RegisterRead(bridge::RegisterAddress address, std::int32_t) {
    // The answer and the return to idle happen in this one handler, so no click falls between
    // them and every pending code is delivered exactly once.
    if (static_cast<PanelRegister>(address) == PanelRegister::H8P2DR) {
        bridge_.SetAccessValue(PendingButton);
        SetPendingButton(IdleButton);
    } else {
        bridge_.SetAccessValue(OtherReadAnswer);
    }
}

void PortPanel::RegisterWritten(bridge::RegisterAddress address, std::int32_t) {
    const bridge::RegisterByte written = bridge_.AccessValue();
    switch (static_cast<PanelRegister>(address)) {
    case PanelRegister::H8P2DDR:
        Window.Label1 = GetHexText(written);
        break;
    case PanelRegister::H8P2PCR:
        Window.Label2 = GetHexText(written);
        break;
    case PanelRegister::H8P4DDR:
        Window.Label4 = GetHexText(written);
        break;
    case PanelRegister::H8P4DR:
        Window.Label5 = GetHexText(written);
        WriteLeds(written);
        break;
    case PanelRegister::H8P2DR:
        break;
    }
}

void PortPanel::SetPendingButton(std::int16_t code) {
    PendingButton = code;
    Window.Label3 = GetHexText16(code);
}

void PortPanel::WriteLeds(bridge::RegisterByte written) {
    // A register byte always fits; a wider value keeps its low 16 bits, as a 16-bit integer.
    const auto value = static_cast<std::int16_t>(written);
    LoadLedPicture(Window.Image1, (value & Led1Bit) != 0);
    LoadLedPicture(Window.Image2, (value & Led2Bit) != 0);
}

void PortPanel::LoadLedPicture(LedPicture& image, bool lit) {
    image.BuiltIn = false;
    image.File = lit ? LedOnFile : LedOffFile;
    image.LoadNumber = ++loads_;
}

} // namespace panel
