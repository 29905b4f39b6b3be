// The six buttons worked with the mouse: the five front-panel buttons, active-low lines read
// through ButtonPort that request interrupt 13, and the heater failure. A right click latches a
// button until the next right click; the latch lives in the button's caption font.
#include "pot/core/Pot.h"
#include "pot/core/PotRegisterMap.h"

#include <cstddef>

namespace pot {

namespace {

std::int16_t ButtonBitOf(PanelButton button) {
    switch (button) {
    case PanelButton::Command1:
        return ButtonBoil;
    case PanelButton::Command2:
        return ButtonDispense;
    case PanelButton::Command3:
        return ButtonUnlock;
    case PanelButton::Command4:
        return ButtonTimer;
    case PanelButton::Command5:
        return ButtonKeepWarm;
    case PanelButton::Command6:
        break;
    }
    return 0; // the heater failure has no line to the kernel
}

} // namespace

bool Pot::LatchButton(std::int16_t code, PanelButton button, bool release) {
    if (code != RightMouseButton) {
        return true;
    }
    CaptionFont& font = Window.ButtonFonts[static_cast<std::size_t>(button)];
    if (font.Bold) {
        // Held: a second right press begins the release, which its own release completes.
        if (!release) {
            font.Bold = false;
            font.Italic = true;
        }
        return false;
    }
    if (font.Italic) {
        font.Italic = false;
        return true;
    }
    font.Bold = true;
    return true;
}

void Pot::OnButtonMouseDown(PanelButton button, std::int16_t code) {
    if (button == PanelButton::Command6) {
        StepHeaterFailure(code, false);
    } else {
        StepPanelButton(button, code, false);
    }
}

void Pot::OnButtonMouseUp(PanelButton button, std::int16_t code) {
    if (button == PanelButton::Command6) {
        StepHeaterFailure(code, true);
    } else {
        StepPanelButton(button, code, true);
    }
}

void Pot::StepPanelButton(PanelButton button, std::int16_t code, bool release) {
    if (!LatchButton(code, button, release)) {
        return;
    }
    const std::int16_t bit = ButtonBitOf(button);
    if (release) {
        Board.ButtonBits |= bit;
    } else {
        Board.ButtonBits &= static_cast<std::int16_t>(~bit);
    }
    // Written before the request, so the kernel's handler reads the new byte and flag.
    Board.InterruptFlags |= FlagButton;
    RaiseInterrupt(ButtonVector);
}

void Pot::StepHeaterFailure(std::int16_t code, bool release) {
    // A running heater keeps running: the failure only makes the next start refuse.
    if (LatchButton(code, PanelButton::Command6, release)) {
        State.HeaterIntact = release;
    }
}

} // namespace pot
