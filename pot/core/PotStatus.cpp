/*
 * Mirrors the pot's inside state onto the window's lamps, then writes the status line. An alarm,
 * when one holds, overwrites the caller's text, so UpdateStatus can write the line twice, and
 * StatusWrites then grows by two.
 */
#include "pot/core/Pot.h"
#include "pot/core/PotConstants.h"
#include "pot/core/PotTexts.h"

#include <optional>

namespace pot {

namespace {

// The alarms in the order they are tested; the first that holds is shown.
std::optional<std::string_view> FirstAlarm(const PotState& pot, double temperature) {
    // Tested first, so a running pump under an open lid outranks even overheating.
    if (pot.TopOpen && pot.SupplyOut) {
        return AlarmPumpWithTopOpen;
    }
    if (temperature >= DangerTemperature) {
        return AlarmOverheat;
    }
    if (pot.HeaterOn && pot.TopOpen) {
        return AlarmHeaterWithTopOpen;
    }
    if (pot.HeaterOn && pot.WaterQuantity < EmptyQuantity) {
        return AlarmDryHeating;
    }
    return std::nullopt;
}

} // namespace

// Any nonzero value lights the lamp; the bool flags passed in convert to 0 or 1.
void Pot::SetLamp(Lamp& lamp, std::int16_t lit) {
    lamp.Look = lit != 0 ? LampLook::Lit : LampLook::Unlit;
}

void Pot::UpdateStatus(std::string_view text) {
    SetLamp(Window.Check_TopOpen, State.TopOpen);
    SetLamp(Window.Check_SupplyOut, State.SupplyOut);
    SetLamp(Window.Label_WaterSupply, State.WaterSupplyOn);
    SetLamp(Window.Check_HeaterOn, State.HeaterOn);
    SetLamp(Window.Check_Lock, State.TopLock);
    SetLamp(Window.Check_HeaterPowerSupply, State.HeaterPowerSupply);
    WriteStatusLine(text);
    // The temperature is read after the lamps are set, and the caller's text stays only while no
    // alarm holds.
    if (const auto alarm = FirstAlarm(State, GetTemperature())) {
        WriteStatusLine(*alarm);
    }
    UpdateAppearance();
}

void Pot::WriteStatusLine(std::string_view text) {
    Window.StatusText = text;
    ++Window.StatusWrites;
}

} // namespace pot
