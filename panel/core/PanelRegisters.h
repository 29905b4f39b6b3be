#pragma once
// The five byte-wide port registers the panel serves, in the order the load maps them (also the
// order of the read-out's rows), and the codes and bits carried on them.
//
// Port 2: three push buttons, active low on bits 4 to 6; bits 0 to 3 and 7 always read 1.
// Port 4: two LEDs, LED1 on bit 6 and LED2 on bit 7, lit when the bit is 1.
// Not modelled: the pins' direction and pull-ups; their registers are only shown.

#include "bridge/DeviceBridge.h"

#include <array>
#include <cstdint>

namespace panel {

enum class PanelRegister : bridge::RegisterAddress {
    H8P2DDR = 0xFEE001,
    H8P2PCR = 0xFEE03C,
    H8P2DR = 0xFFFFD1,
    H8P4DDR = 0xFEE003,
    H8P4DR = 0xFFFFD3,
};

inline constexpr std::array<PanelRegister, 5> PanelRegisters = {
    PanelRegister::H8P2DDR, PanelRegister::H8P2PCR, PanelRegister::H8P2DR,
    PanelRegister::H8P4DDR, PanelRegister::H8P4DR,
};

// Button codes on H8P2DR.
inline constexpr std::int16_t IdleButton = 0xFF;
inline constexpr std::int16_t StartButton = 0xEF;
inline constexpr std::int16_t StopButton = 0xDF;
inline constexpr std::int16_t ExtensionButton = 0xBF;

// LED bits on H8P4DR.
inline constexpr std::int16_t Led1Bit = 1 << 6;
inline constexpr std::int16_t Led2Bit = 1 << 7;

// The answer to a read of any register but H8P2DR.
inline constexpr bridge::RegisterByte OtherReadAnswer = 0;

} // namespace panel
