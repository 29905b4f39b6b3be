#pragma once
// The pot's fourteen byte-wide registers, in the order the window maps them, and their bits.

#include "bridge/DeviceBridge.h"

#include <array>
#include <cstdint>

namespace pot {

enum class PotRegister : bridge::RegisterAddress {
    TimeCounter0 = 0xFEEF00,
    TimeCounter1 = 0xFEEF01,
    TimeCounter2 = 0xFEEF02,
    TimeCounter3 = 0xFEEF03,
    InterruptSense = 0xFEE014,
    InterruptFlags = 0xFEE016,
    LevelSensorPort = 0xFFFFD1,
    ModeLampPort = 0xFFFFD3,
    IndicatorPort = 0xFFFFD6,
    ActuatorPort = 0xFFFFD9,
    ButtonPort = 0xFFFFDA,
    AdcResultHigh = 0xFFFFE0,
    AdcResultLow = 0xFFFFE1,
    AdcControlStatus = 0xFFFFE8,
};

inline constexpr std::array<PotRegister, 14> PotRegisters = {
    PotRegister::TimeCounter0,    PotRegister::TimeCounter1,     PotRegister::TimeCounter2,
    PotRegister::TimeCounter3,    PotRegister::InterruptSense,   PotRegister::InterruptFlags,
    PotRegister::LevelSensorPort, PotRegister::ModeLampPort,     PotRegister::IndicatorPort,
    PotRegister::ActuatorPort,    PotRegister::ButtonPort,       PotRegister::AdcResultHigh,
    PotRegister::AdcResultLow,    PotRegister::AdcControlStatus,
};

// Interrupt vectors the pot requests.
inline constexpr std::int16_t ButtonVector = 13;
inline constexpr std::int16_t TopVector = 14;

// ActuatorPort bits.
inline constexpr std::int16_t ActuatorPump = 1 << 0;
inline constexpr std::int16_t ActuatorLock = 1 << 1;
inline constexpr std::int16_t ActuatorHeater = 1 << 2;
inline constexpr std::int16_t ActuatorHeaterPower = 1 << 3;
inline constexpr std::int16_t ActuatorWarning = 1 << 4;

// ModeLampPort bits.
inline constexpr std::int16_t ModeBoil = 1 << 6;
inline constexpr std::int16_t ModeKeepWarm = 1 << 7;

// IndicatorPort bits.
inline constexpr std::int16_t IndicatorLevelBars = 0x0F;
inline constexpr std::int16_t IndicatorHigh = 1 << 4;
inline constexpr std::int16_t IndicatorEco = 1 << 5;
inline constexpr std::int16_t IndicatorMilk = 1 << 6;
inline constexpr std::int16_t IndicatorLock = 1 << 7;

// ButtonPort: bit 7 is set while the lid is open.
inline constexpr std::int16_t ButtonLidOpen = 1 << 7;

// ButtonPort: the front-panel buttons' bits, 0 = pressed.
inline constexpr std::int16_t ButtonBoil = 1 << 0;     // Command1
inline constexpr std::int16_t ButtonDispense = 1 << 1; // Command2
inline constexpr std::int16_t ButtonUnlock = 1 << 2;   // Command3
inline constexpr std::int16_t ButtonTimer = 1 << 3;    // Command4
inline constexpr std::int16_t ButtonKeepWarm = 1 << 6; // Command5
inline constexpr std::int16_t ButtonsReleased = 0x7F;  // every button up, bits 4 and 5 set

// TimeCounter0 to 3: the elapsed time in tenths of a second.
inline constexpr double TimeCountsPerSecond = 10;

// LevelSensorPort: bit 3 + i is 0 while sensor lamp i is lit; bits 0 to 2 are always 1.
inline constexpr int LevelSensorShift = 3;
inline constexpr int LevelSensorMask = 0xF8;

// The front display shows (AdcSample - AdcCelsiusOffset) / AdcSamplesPerKelvin.
inline constexpr double AdcSamplesPerKelvin = 32.0;
inline constexpr double AdcCelsiusOffset = 8740;

// InterruptFlags bits the pot sets.
inline constexpr std::int16_t FlagButton = 1 << 1;
inline constexpr std::int16_t FlagTop = 1 << 2;

// The answer of every AdcControlStatus read: conversion done.
inline constexpr std::int32_t AdcControlStatusAnswer = 0x8C;

} // namespace pot
