#pragma once
// The pot window's register-side record: created with the window, every field 0.

#include <cstdint>

namespace pot {

struct BoardState {
    double TimeRate = 0.0;             // simulated seconds per timer second
    std::int16_t LastActuatorByte = 0; // the value last written to ActuatorPort
    std::int16_t ButtonBits = 0;       // front-panel buttons, 0 = pressed
    std::int16_t AdcSample = 0;        // last temperature sample, kelvin × 32
    std::int32_t TimeCount = 0;        // elapsed time in tenths of a second, as last latched
    std::int16_t InterruptSense = 0;   // ISCR
    std::int16_t InterruptFlags = 0;   // ISR
};

} // namespace pot
