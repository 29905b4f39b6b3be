// The pot's switchable state: pump, water supply, lid, lock, heater and heater power, each
// changed only here (and by the reset), and the interrupt requests of the lid and the buttons.
#include "pot/core/Pot.h"
#include "pot/core/PotRegisterMap.h"
#include "pot/core/PotTexts.h"

namespace pot {

void Pot::StartSupplyOut() {
    State.SupplyOut = true;
    UpdateStatus("");
}

void Pot::StopSupplyOut() {
    State.SupplyOut = false;
    UpdateStatus("");
}

void Pot::LockTop() {
    State.TopLock = true;
    Window.Command_closePotVisible = false;
    Window.Command_openPotVisible = false;
    UpdateStatus("");
}

void Pot::UnlockTop() {
    State.TopLock = false;
    Window.Command_closePotVisible = true;
    Window.Command_openPotVisible = true;
    UpdateStatus("");
}

void Pot::StartHeater() {
    if (State.HeaterPowerSupply && State.HeaterIntact) {
        State.HeaterOn = true;
    }
    UpdateStatus("");
}

void Pot::StopHeater() {
    State.HeaterOn = false;
    UpdateStatus("");
}

void Pot::SupplyHeaterPower() {
    State.HeaterPowerSupply = true;
    UpdateStatus("");
}

void Pot::CutHeaterPower() {
    State.HeaterPowerSupply = false;
    State.HeaterOn = false;
    UpdateStatus("");
}

void Pot::StartWaterSupply() {
    State.WaterSupplyOn = true;
    UpdateStatus("");
}

void Pot::StopWaterSupply() {
    State.WaterSupplyOn = false;
    UpdateStatus("");
}

void Pot::OpenTop() {
    if (State.TopLock) {
        WriteStatusLine(MsgTopLocked);
        return;
    }
    if (!State.TopOpen) {
        State.TopOpen = true;
        UpdateStatus("");
        RaiseInterrupt(TopVector);
    }
}

void Pot::CloseTop() {
    if (!State.TopOpen) {
        return;
    }
    State.TopOpen = false;
    UpdateStatus("");
    RaiseInterrupt(TopVector);
    if (State.WaterSupplyOn) {
        // Closing on a running supply is the user's mistake: the supply stops and the pot says so.
        State.WaterSupplyOn = false;
        UpdateStatus(MsgTopClosedWhileFilling);
    }
}

bool Pot::IsTopOpen() const {
    return State.TopOpen;
}

void Pot::RaiseInterrupt(std::int16_t vector) {
    if (!IsKernelRunning()) {
        WriteStatusLine(MsgKernelNotRunning);
        return;
    }
    try {
        bridge_.RequestInterrupt(bridge::InterruptVector{vector});
    } catch (const bridge::BridgeError&) {
        // The relay is gone, so no kernel is left to take the request; the change that led
        // here stands.
    }
}

void Pot::OnCommandOpenPotClick() {
    Window.WaterSupplyVisible = true;
    Board.InterruptFlags |= FlagTop;
    OpenTop();
}

void Pot::OnCommandClosePotClick() {
    Window.WaterSupplyVisible = false;
    CloseTop();
    Board.InterruptFlags |= FlagTop;
}

void Pot::OnWaterSupplyClick(bool ticked) {
    Window.WaterSupplyTicked = ticked;
    if (ticked) {
        StartWaterSupply();
    } else {
        StopWaterSupply();
    }
}

} // namespace pot
