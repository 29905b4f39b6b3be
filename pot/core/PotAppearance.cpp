/*
 * Runs the pot's picture state machine: NextAppearance computes one transition from the
 * appearance, water quantity, temperature and switches, and UpdateAppearance stores a changed
 * result and counts a picture load. Each call makes at most one transition, so Closed to Opened to
 * Filling takes successive updates.
 */
#include "pot/core/PotAppearance.h"

#include "pot/core/Pot.h"
#include "pot/core/PotConstants.h"
#include "pot/core/PotPhysics.h"

namespace pot {

// One case per appearance, its tests in order; the first that holds wins, and none keeps the
// appearance.
std::int16_t NextAppearance(const PotState& pot) {
    const double w = pot.WaterQuantity;
    const double t = GetTemperature(pot);
    switch (pot.Appearance) {
    case PotClosed:
        // Steaming is tested before the lid, so a closed pot with 1000 g at 360 K becomes Steaming
        // even if the lid is open.
        if (w > EmptyQuantity && t > SteamingTemperature) {
            return PotSteaming;
        }
        if (pot.TopOpen) {
            return PotOpened;
        }
        if (pot.SupplyOut) {
            return PotDispensing;
        }
        break;
    case PotOpened:
        if (pot.WaterSupplyOn) {
            return PotFilling;
        }
        if (!pot.TopOpen) {
            return PotClosed;
        }
        break;
    case PotFilling:
        if (!pot.TopOpen) {
            return PotSoaked;
        }
        if (!pot.WaterSupplyOn) {
            return PotOpened;
        }
        break;
    case PotSoaked:
        // Soaked waits for BoilingPoint, not SteamingTemperature, so at 365 K it stays Soaked
        // where Closed would steam.
        if (t > BoilingPoint) {
            return PotSteaming;
        }
        if (pot.TopOpen) {
            return PotOpened;
        }
        if (pot.SupplyOut) {
            return PotDispensing;
        }
        break;
    case PotDispensing:
        if (w < EmptyQuantity) {
            return PotDispensingDry;
        }
        if (pot.TopOpen) {
            return PotOpened;
        }
        if (!pot.SupplyOut) {
            return PotClosed;
        }
        break;
    case PotDispensingDry:
        if (pot.TopOpen) {
            return PotOpened;
        }
        if (!pot.SupplyOut) {
            return PotClosed;
        }
        break;
    case PotSteaming:
        // Cooling or emptying leaves through Closed even with the lid open; Opened follows on a
        // later update.
        if (w < EmptyQuantity || t <= SteamingTemperature) {
            return PotClosed;
        }
        if (pot.TopOpen) {
            return PotOpened;
        }
        if (pot.SupplyOut) {
            return PotDispensing;
        }
        break;
    default:
        break;
    }
    return pot.Appearance;
}

void Pot::UpdateAppearance() {
    const std::int16_t next = NextAppearance(State);
    // Skipping an unchanged result keeps PictureLoads counting real changes only.
    if (next == State.Appearance) {
        return;
    }
    State.Appearance = next;
    ShowPicture(next);
}

void Pot::ShowPicture(std::int16_t appearance) {
    Window.Picture = appearance;
    ++Window.PictureLoads;
}

} // namespace pot
