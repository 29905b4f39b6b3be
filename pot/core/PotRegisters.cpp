// The pot as the kernel sees it: the fourteen byte-wide registers of PotRegisterMap.h.
//
// Reads answer the elapsed-time counter, the interrupt sense and flags, the level sensors, the
// front-panel buttons with the lid bit and the A/D converter. Writes drive the interrupt sense
// and flags, the mode lamps, the indicators and the actuators. No register access requests an
// interrupt. A read that has no answer leaves AccessValue as it stands.
//
// Values that do not fit their register side saturate instead of wrapping: the time count at
// the 32-bit limit, the temperature sample at the 16-bit limits.
#include "pot/core/NumberText.h"
#include "pot/core/Pot.h"
#include "pot/core/PotRegisterMap.h"

#include <cstddef>
#include <string>

namespace pot {

namespace {

constexpr int ByteBits = 8;
constexpr bridge::RegisterByte ByteMask = 0xFF;
constexpr std::size_t FrontDisplayWidth = 4;

bridge::RegisterByte ByteOf(std::int32_t value, int index) {
    return (value >> (index * ByteBits)) & ByteMask;
}

} // namespace

void Pot::RegisterRead(bridge::RegisterAddress address, std::int32_t) {
    switch (static_cast<PotRegister>(address)) {
    case PotRegister::TimeCounter0:
        bridge_.SetAccessValue(LatchTimeCount());
        break;
    case PotRegister::TimeCounter1:
        bridge_.SetAccessValue(ByteOf(Board.TimeCount, 2));
        break;
    case PotRegister::TimeCounter2:
        bridge_.SetAccessValue(ByteOf(Board.TimeCount, 1));
        break;
    case PotRegister::TimeCounter3:
        bridge_.SetAccessValue(ByteOf(Board.TimeCount, 0));
        break;
    case PotRegister::InterruptSense:
        bridge_.SetAccessValue(Board.InterruptSense);
        break;
    case PotRegister::InterruptFlags:
        bridge_.SetAccessValue(Board.InterruptFlags);
        break;
    case PotRegister::LevelSensorPort:
        bridge_.SetAccessValue(ReadLevelSensors());
        break;
    case PotRegister::ButtonPort:
        bridge_.SetAccessValue(ReadButtons());
        break;
    case PotRegister::AdcResultHigh:
        bridge_.SetAccessValue(ByteOf(Board.AdcSample, 1));
        break;
    case PotRegister::AdcResultLow:
        bridge_.SetAccessValue(ByteOf(Board.AdcSample, 0));
        break;
    case PotRegister::AdcControlStatus:
        bridge_.SetAccessValue(SampleTemperature());
        break;
    case PotRegister::ModeLampPort:
    case PotRegister::IndicatorPort:
    case PotRegister::ActuatorPort:
        break;
    }
}

void Pot::RegisterWritten(bridge::RegisterAddress address, std::int32_t) {
    switch (static_cast<PotRegister>(address)) {
    case PotRegister::InterruptSense:
        Board.InterruptSense = WrittenValue();
        break;
    case PotRegister::InterruptFlags:
        Board.InterruptFlags = WrittenValue();
        break;
    case PotRegister::ModeLampPort:
        WriteModeLamps(WrittenValue());
        break;
    case PotRegister::IndicatorPort:
        WriteIndicators(WrittenValue());
        break;
    case PotRegister::ActuatorPort:
        WriteActuators(WrittenValue());
        break;
    case PotRegister::TimeCounter0:
    case PotRegister::TimeCounter1:
    case PotRegister::TimeCounter2:
    case PotRegister::TimeCounter3:
    case PotRegister::LevelSensorPort:
    case PotRegister::ButtonPort:
    case PotRegister::AdcResultHigh:
    case PotRegister::AdcResultLow:
    case PotRegister::AdcControlStatus:
        break;
    }
}

void Pot::SetWaterLevelIndicator(std::int16_t bits) {
    for (int i = 0; i < LevelBarCount; ++i) {
        SetLamp(Window.WaterLevelIndicator[static_cast<std::size_t>(i)],
                static_cast<std::int16_t>((bits >> i) & 1));
    }
}

bridge::RegisterByte Pot::LatchTimeCount() {
    Board.TimeCount = ToInt32(State.LastTime * TimeCountsPerSecond);
    return ByteOf(Board.TimeCount, 3);
}

bridge::RegisterByte Pot::ReadLevelSensors() const {
    // The highest lit lamp decides: the lamps below it count as lit whatever they show.
    int lit = 0;
    for (std::size_t k = Window.Check_WaterLevel.size(); k > 0; --k) {
        if (Window.Check_WaterLevel[k - 1].HasBorder()) {
            lit = (1 << k) - 1;
            break;
        }
    }
    // Active low, and negative as a whole: the complement of a 16-bit value, sign-extended.
    return static_cast<std::int16_t>(~((lit << LevelSensorShift) & LevelSensorMask));
}

bridge::RegisterByte Pot::ReadButtons() const {
    return IsTopOpen() ? Board.ButtonBits | ButtonLidOpen : Board.ButtonBits;
}

bridge::RegisterByte Pot::SampleTemperature() {
    Board.AdcSample = ToInt16(GetTemperature() * AdcSamplesPerKelvin);
    // Computed in a double, so a sample far below zero cannot overflow the difference.
    const double celsius =
        RoundHalfEven((Board.AdcSample - AdcCelsiusOffset) / AdcSamplesPerKelvin, 1);
    const std::string text = GetNumberText(ToInt16(celsius));
    Window.Temperature =
        text.size() > FrontDisplayWidth ? text.substr(text.size() - FrontDisplayWidth) : text;
    return AdcControlStatusAnswer;
}

std::int16_t Pot::WrittenValue() const {
    return static_cast<std::int16_t>(bridge_.AccessValue());
}

void Pot::WriteModeLamps(std::int16_t value) {
    SetLamp(Window.Boil, (value & ModeBoil) != 0);
    SetLamp(Window.KeepWarm, (value & ModeKeepWarm) != 0);
}

void Pot::WriteIndicators(std::int16_t value) {
    Window.HighIndicatorVisible = (value & IndicatorHigh) != 0;
    Window.EcoIndicatorVisible = (value & IndicatorEco) != 0;
    Window.MilkIndicatorVisible = (value & IndicatorMilk) != 0;
    SetLamp(Window.LockIndicator, (value & IndicatorLock) != 0);
    SetWaterLevelIndicator(static_cast<std::int16_t>(value & IndicatorLevelBars));
}

void Pot::WriteActuators(std::int16_t value) {
    // In bit order: a heater bit set together with its power bit meets the power still off.
    ApplyActuatorBit(value, ActuatorPump, &Pot::StartSupplyOut, &Pot::StopSupplyOut);
    ApplyActuatorBit(value, ActuatorLock, &Pot::LockTop, &Pot::UnlockTop);
    ApplyActuatorBit(value, ActuatorHeater, &Pot::StartHeater, &Pot::StopHeater);
    ApplyActuatorBit(value, ActuatorHeaterPower, &Pot::SupplyHeaterPower, &Pot::CutHeaterPower);
    ApplyActuatorBit(value, ActuatorWarning, &Pot::ShowWarning, &Pot::HideWarning);
    // Recorded whatever the procedures did, a refused heater start included.
    Board.LastActuatorByte = value;
}

void Pot::ApplyActuatorBit(std::int16_t value, std::int16_t bit, void (Pot::*becameSet)(),
                           void (Pot::*becameClear)()) {
    const bool now = (value & bit) != 0;
    if (now == ((Board.LastActuatorByte & bit) != 0)) {
        return;
    }
    (this->*(now ? becameSet : becameClear))();
}

void Pot::ShowWarning() {
    ++Window.Beeps;
    Window.WarningVisible = true;
}

void Pot::HideWarning() {
    Window.WarningVisible = false;
}

} // namespace pot
