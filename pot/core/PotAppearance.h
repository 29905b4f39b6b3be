#pragma once
// The appearance state machine: which of the seven built-in pictures shows the pot.

#include "pot/core/PotState.h"

#include <cstdint>

namespace pot {

// Held in a 16-bit integer; the value i names picture i.
enum PotAppearance : std::int16_t {
    PotClosed = 1,
    PotOpened = 2,
    PotFilling = 3,
    PotSoaked = 4,
    PotDispensing = 5,
    PotDispensingDry = 6,
    PotSteaming = 7,
};
inline constexpr int PotAppearanceCount = 7;

// The appearance after one transition from pot.Appearance (itself when no test holds, and for
// a value outside 1 to 7).
std::int16_t NextAppearance(const PotState& pot);

} // namespace pot
