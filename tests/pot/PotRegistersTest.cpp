/*
 * Drives the pot through the register interface of a FakeDeviceBridge, as kernel code would.
 * KernelRead and KernelReadWhole read a PotRegister's address, KernelWrite writes one, and the pot
 * answers from its Board, State and Window. OnLoad must succeed in SetUp before any access. Some
 * reads act: TimeCounter0 latches the clock, and AdcControlStatus takes a fresh sample and updates
 * the front display, so the order of reads in each test matters. Actuator writes act on the bits
 * that changed since the last byte. Addresses the pot does not answer leave the bridge's access
 * value or change nothing.
 */
#include "pot/core/Pot.h"
#include "pot/core/PotConstants.h"
#include "pot/core/PotRegisterMap.h"
#include "tests/support/FakeDeviceBridge.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using pot::LampLook;
using pot::PotRegister;

class PotRegisters : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pot.OnLoad()); }

    // Returns a single byte. ReadWhole keeps the register's full value, needed where an answer is
    // negative as a whole.
    std::uint8_t Read(PotRegister reg) {
        return bridge.KernelRead(static_cast<bridge::RegisterAddress>(reg));
    }
    bridge::RegisterByte ReadWhole(PotRegister reg) {
        return bridge.KernelReadWhole(static_cast<bridge::RegisterAddress>(reg));
    }
    void Write(PotRegister reg, bridge::RegisterByte value) {
        bridge.KernelWrite(static_cast<bridge::RegisterAddress>(reg), value);
    }
    // Sets the heat so that GetTemperature reads kelvin in the empty pot.
    void SetEmptyPotTemperature(double kelvin) {
        // With no water the capacity is the vessel's alone, so heat over it plus ReadingOffset
        // gives kelvin back.
        pot.State.HeatQuantity = (kelvin - pot::ReadingOffset) * pot::VesselHeatCapacity;
    }

    // Declared before pot, so the bridge is constructed first and the pot binds to a live object.
    testing_support::FakeDeviceBridge bridge;
    pot::Pot pot{bridge};
};

// TimeCounter0 latches; the other three answer the bytes of the last latch, also across a
// reset and a kernel start.
TEST_F(PotRegisters, TimeCounterLatchesOnTheFirstByte) {
    EXPECT_EQ(Read(PotRegister::TimeCounter1), 0);
    EXPECT_EQ(Read(PotRegister::TimeCounter2), 0);
    EXPECT_EQ(Read(PotRegister::TimeCounter3), 0);

    pot.State.LastTime = 1690906.0; // 16909060 tenths: 0x01020304
    EXPECT_EQ(Read(PotRegister::TimeCounter3), 0) << "only TimeCounter0 latches";
    EXPECT_EQ(Read(PotRegister::TimeCounter0), 0x01);
    EXPECT_EQ(Read(PotRegister::TimeCounter1), 0x02);
    EXPECT_EQ(Read(PotRegister::TimeCounter2), 0x03);
    EXPECT_EQ(Read(PotRegister::TimeCounter3), 0x04);

    // After OnCommand7Click and a kernel start, counters 1 to 3 keep the latched bytes until
    // TimeCounter0 latches again, now from the reset clock of 0.
    pot.OnCommand7Click();
    bridge.StartKernel();
    EXPECT_EQ(Read(PotRegister::TimeCounter1), 0x02);
    EXPECT_EQ(Read(PotRegister::TimeCounter2), 0x03);
    EXPECT_EQ(Read(PotRegister::TimeCounter3), 0x04);
    EXPECT_EQ(Read(PotRegister::TimeCounter0), 0x00);
    EXPECT_EQ(Read(PotRegister::TimeCounter3), 0x00);
}

// Rounded half to even; past the 32-bit range the count stays at its limit instead of wrapping.
TEST_F(PotRegisters, TimeCountRoundsHalfToEvenAndSaturates) {
    // Counts are in tenths. 0.25 s is 2.5 tenths, rounding to the even 2, and 0.75 s is 7.5,
    // rounding to 8. 214748364.7 s is exactly 2147483647, the int32 maximum, and anything beyond
    // stays there.
    const struct {
        double LastTime;
        std::int32_t Count;
    } cases[] = {
        {0.25, 2},         {0.75, 8}, {214748364.7, 2147483647}, {214748364.75, 2147483647},
        {3e9, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.LastTime);
        pot.State.LastTime = c.LastTime;
        Read(PotRegister::TimeCounter0);
        EXPECT_EQ(pot.Board.TimeCount, c.Count);
    }
    // The latched count is sent most significant byte first: 0x7FFFFFFF.
    EXPECT_EQ(Read(PotRegister::TimeCounter0), 0x7F);
    EXPECT_EQ(Read(PotRegister::TimeCounter1), 0xFF);
    EXPECT_EQ(Read(PotRegister::TimeCounter2), 0xFF);
    EXPECT_EQ(Read(PotRegister::TimeCounter3), 0xFF);
}

TEST_F(PotRegisters, InterruptSenseAndFlagsHoldTheKernelsByte) {
    // 0x20 is the value before any write; a write replaces it whole.
    EXPECT_EQ(Read(PotRegister::InterruptSense), 0x20);
    Write(PotRegister::InterruptSense, 0x10);
    EXPECT_EQ(Read(PotRegister::InterruptSense), 0x10);

    // Pressing Command1 and opening the lid leave the flags at 0x06.
    pot.OnButtonMouseDown(pot::PanelButton::Command1, 1);
    pot.OnCommandOpenPotClick();
    EXPECT_EQ(Read(PotRegister::InterruptFlags), 0x06);
    Write(PotRegister::InterruptFlags, 0x00);
    EXPECT_EQ(Read(PotRegister::InterruptFlags), 0x00) << "a write replaces every bit";
    Write(PotRegister::InterruptFlags, 0x06);
    EXPECT_EQ(Read(PotRegister::InterruptFlags), 0x06);
}

// Active low, answered from the highest lit sensor lamp; negative as a whole.
TEST_F(PotRegisters, LevelSensorsAnswerFromTheLitLamps) {
    // 2714.336052701579 is a fifth of PotCapacity, each next case adds a fifth, and
    // 12893.096250332497 is 0.95 of it. The five sensors sit in bits 3 to 7, bit 3 lowest. -9
    // (0xF7) clears bit 3 and -249 (0x07) clears bits 3 to 7. 2714.33, just below a fifth, lights
    // none.
    const struct {
        double Grams;
        bridge::RegisterByte Answer;
    } cases[] = {
        {0, -1},
        {2714.33, -1},
        {2714.336052701579, -9},
        {5428.672105403158, -25},
        {8143.008158104735, -57},
        {10857.344210806315, -121},
        {12893.096250332497, -249},
        {pot::PotCapacity, -249},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Grams);
        pot.State.WaterQuantity = c.Grams;
        pot.RefreshDisplay();
        EXPECT_EQ(ReadWhole(PotRegister::LevelSensorPort), c.Answer);
    }
}

TEST_F(PotRegisters, LevelSensorsCountTheLampsBelowTheHighestLitOneAsLit) {
    // Lighting only lamp 2 answers -57, with bits 3 to 5 clear, the same as at three fifths full.
    pot.SetLamp(pot.Window.Check_WaterLevel[2], 1);
    EXPECT_EQ(ReadWhole(PotRegister::LevelSensorPort), -57);
}

TEST_F(PotRegisters, ButtonPortAddsTheLidBit) {
    // Bit 7 is set while the lid is open; the other seven bits read 1 at rest.
    EXPECT_EQ(Read(PotRegister::ButtonPort), 0x7F);
    pot.OnCommandOpenPotClick();
    EXPECT_EQ(Read(PotRegister::ButtonPort), 0xFF);
    pot.OnCommandClosePotClick();
    EXPECT_EQ(Read(PotRegister::ButtonPort), 0x7F);
}

TEST_F(PotRegisters, AdcSampleOfTheResetState) {
    // Before any conversion both result bytes read 0 and the display shows "-888". Reading
    // AdcControlStatus takes the sample: 293.65 K × 32 = 9396.8, rounded to 9397, which is 0x24B5.
    EXPECT_EQ(Read(PotRegister::AdcResultHigh), 0);
    EXPECT_EQ(Read(PotRegister::AdcResultLow), 0);
    EXPECT_EQ(pot.Window.Temperature, "-888");

    EXPECT_EQ(Read(PotRegister::AdcControlStatus), 0x8C);
    EXPECT_EQ(pot.Board.AdcSample, 9397);
    EXPECT_EQ(Read(PotRegister::AdcResultHigh), 0x24);
    EXPECT_EQ(Read(PotRegister::AdcResultLow), 0xB5);
    EXPECT_EQ(pot.Window.Temperature, " 20") << "20.53125 rounds to 20.5, then to 20";
}

// The display rounds twice, keeps its last four characters and never overflows 16 bits.
TEST_F(PotRegisters, FrontDisplayFollowsTheSample) {
    // 9427/32 K displays 21.46875, which rounds to 21.5 and then, half to even, to 22, where 20.5
    // went to 20. At -2000 K the sample clamps to -32768, which displays "-1297" and keeps its
    // last four characters, "1297".
    const struct {
        double Kelvin;
        std::int16_t Sample;
        const char* Display;
    } cases[] = {
        {9427 / 32.0, 9427, " 22"},
        {8000 / 32.0, 8000, "-23"},
        {3940 / 32.0, 3940, "-150"},
        {-2000, -32768, "1297"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Display);
        SetEmptyPotTemperature(c.Kelvin);
        EXPECT_EQ(Read(PotRegister::AdcControlStatus), 0x8C);
        EXPECT_EQ(pot.Board.AdcSample, c.Sample);
        EXPECT_EQ(pot.Window.Temperature, c.Display);
    }
    // The last sample, -32768, reads back as 0x8000.
    EXPECT_EQ(Read(PotRegister::AdcResultHigh), 0x80);
    EXPECT_EQ(Read(PotRegister::AdcResultLow), 0x00);
}

// The heater alone in the empty pot passes 1023.984375 K: the sample stays at 32767.
TEST_F(PotRegisters, AdcSampleSaturatesInsteadOfWrapping) {
    // Power first, then power and heater, so the heater bit rises on a later write than its power
    // bit, the order the next test shows is needed.
    Write(PotRegister::ActuatorPort, pot::ActuatorHeaterPower);
    Write(PotRegister::ActuatorPort, pot::ActuatorHeaterPower | pot::ActuatorHeater);
    ASSERT_TRUE(pot.State.HeaterOn);
    for (int step = 0; step < 400; ++step) {
        pot.AdvanceModel(0.1);
    }
    // After 400 steps of 0.1 s the reading is past 1024 K.
    ASSERT_GT(pot.GetTemperature(), 1024.0);

    Read(PotRegister::AdcControlStatus);
    // The sample clamps at 32767 (0x7FFF), which the display shows as " 751".
    EXPECT_EQ(pot.Board.AdcSample, 32767);
    EXPECT_EQ(Read(PotRegister::AdcResultHigh), 0x7F);
    EXPECT_EQ(Read(PotRegister::AdcResultLow), 0xFF);
    EXPECT_EQ(pot.Window.Temperature, " 751");
}

// The heater bit is handled before its power bit, so one write of both leaves it off.
TEST_F(PotRegisters, HeaterAndPowerInOneWriteLeaveTheHeaterOff) {
    // 0x0C is the heater bit 0x04 with the power bit 0x08.
    Write(PotRegister::ActuatorPort, 0x0C);
    EXPECT_FALSE(pot.State.HeaterOn);
    EXPECT_TRUE(pot.State.HeaterPowerSupply);
    EXPECT_EQ(pot.Board.LastActuatorByte, 0x0C);

    Write(PotRegister::ActuatorPort, 0x0C);
    EXPECT_FALSE(pot.State.HeaterOn) << "an unchanged bit does nothing";
    // Dropping and raising the heater bit while the power stays on starts it.
    Write(PotRegister::ActuatorPort, 0x08);
    Write(PotRegister::ActuatorPort, 0x0C);
    EXPECT_TRUE(pot.State.HeaterOn);
}

TEST_F(PotRegisters, RefusedHeaterStartIsRecordedAllTheSame) {
    // With the power on, holding Command6 refuses the start, but the byte is still recorded. After
    // the button is released, writing 0x0C again changes no bit, so the heater stays off.
    Write(PotRegister::ActuatorPort, 0x08);
    pot.OnButtonMouseDown(pot::PanelButton::Command6, 1);
    Write(PotRegister::ActuatorPort, 0x0C);
    EXPECT_FALSE(pot.State.HeaterOn);
    EXPECT_EQ(pot.Board.LastActuatorByte, 0x0C);

    pot.OnButtonMouseUp(pot::PanelButton::Command6, 1);
    Write(PotRegister::ActuatorPort, 0x0C);
    EXPECT_FALSE(pot.State.HeaterOn);
}

TEST_F(PotRegisters, WarningBitBeepsOnceAndHidesWithoutABeep) {
    // 0x10 shows the warning and beeps on its rising edge only. Repeating it adds no beep, and
    // clearing it hides the warning silently.
    Write(PotRegister::ActuatorPort, 0x10);
    EXPECT_EQ(pot.Window.Beeps, 1);
    EXPECT_TRUE(pot.Window.WarningVisible);
    Write(PotRegister::ActuatorPort, 0x10);
    EXPECT_EQ(pot.Window.Beeps, 1);
    Write(PotRegister::ActuatorPort, 0x00);
    EXPECT_EQ(pot.Window.Beeps, 1);
    EXPECT_FALSE(pot.Window.WarningVisible);
}

TEST_F(PotRegisters, PumpAndLockFollowTheirBitsAndBits5To7AreIgnored) {
    // 0xE3 sets bits 0, 1 and 5 to 7. Only the two low bits act, turning on the pump and the lock,
    // and the lock hides the open-lid button.
    Write(PotRegister::ActuatorPort, 0xE3);
    EXPECT_TRUE(pot.State.SupplyOut);
    EXPECT_TRUE(pot.State.TopLock);
    EXPECT_FALSE(pot.Window.Command_openPotVisible);
    EXPECT_EQ(pot.Window.Check_SupplyOut.Look, LampLook::Lit);
    EXPECT_EQ(pot.Window.Beeps, 0);
    EXPECT_EQ(pot.Board.LastActuatorByte, 0xE3);

    Write(PotRegister::ActuatorPort, 0x00);
    EXPECT_FALSE(pot.State.SupplyOut);
    EXPECT_FALSE(pot.State.TopLock);
    EXPECT_TRUE(pot.Window.Command_openPotVisible);
    EXPECT_TRUE(pot.Window.Command_closePotVisible);
}

// After a reset the byte compares with 0: the lock goes only with a 1 and then a 0.
TEST_F(PotRegisters, KernelLockSurvivesResetAndKernelStart) {
    Write(PotRegister::ActuatorPort, pot::ActuatorLock);
    pot.OnCommand7Click();
    bridge.StartKernel();
    EXPECT_TRUE(pot.State.TopLock);
    EXPECT_EQ(pot.Window.Check_Lock.Look, LampLook::Lit);
    EXPECT_FALSE(pot.Window.Command_closePotVisible);

    Write(PotRegister::ActuatorPort, 0x00);
    EXPECT_TRUE(pot.State.TopLock);
    Write(PotRegister::ActuatorPort, pot::ActuatorLock);
    Write(PotRegister::ActuatorPort, 0x00);
    EXPECT_FALSE(pot.State.TopLock);
    EXPECT_TRUE(pot.Window.Command_closePotVisible);
}

TEST_F(PotRegisters, ModeLampsFollowBits6And7) {
    // Boil is neither lit nor unlit until the port is first written. 0x40 lights Boil only, and
    // 0xBF, bit 7 without bit 6, swaps the two.
    EXPECT_EQ(pot.Window.Boil.Look, LampLook::Created);
    Write(PotRegister::ModeLampPort, 0x40);
    EXPECT_EQ(pot.Window.Boil.Look, LampLook::Lit);
    EXPECT_EQ(pot.Window.KeepWarm.Look, LampLook::Unlit);
    Write(PotRegister::ModeLampPort, 0xBF);
    EXPECT_EQ(pot.Window.Boil.Look, LampLook::Unlit);
    EXPECT_EQ(pot.Window.KeepWarm.Look, LampLook::Lit);
}

TEST_F(PotRegisters, IndicatorsFollowTheirBits) {
    // 0x81 lights the lock indicator (bit 7) and level lamp 0 (bit 0). 0x5A, bits 1, 3, 4 and 6,
    // lights level lamps 1 and 3 and shows the High and Milk indicators.
    Write(PotRegister::IndicatorPort, 0x81);
    EXPECT_EQ(pot.Window.LockIndicator.Look, LampLook::Lit);
    EXPECT_EQ(pot.Window.WaterLevelIndicator[0].Look, LampLook::Lit);
    EXPECT_EQ(pot.Window.WaterLevelIndicator[1].Look, LampLook::Unlit);
    EXPECT_EQ(pot.Window.WaterLevelIndicator[2].Look, LampLook::Unlit);
    EXPECT_EQ(pot.Window.WaterLevelIndicator[3].Look, LampLook::Unlit);
    EXPECT_FALSE(pot.Window.HighIndicatorVisible);
    EXPECT_FALSE(pot.Window.EcoIndicatorVisible);
    EXPECT_FALSE(pot.Window.MilkIndicatorVisible);

    Write(PotRegister::IndicatorPort, 0x5A);
    EXPECT_EQ(pot.Window.LockIndicator.Look, LampLook::Unlit);
    EXPECT_EQ(pot.Window.WaterLevelIndicator[0].Look, LampLook::Unlit);
    EXPECT_EQ(pot.Window.WaterLevelIndicator[1].Look, LampLook::Lit);
    EXPECT_EQ(pot.Window.WaterLevelIndicator[3].Look, LampLook::Lit);
    EXPECT_TRUE(pot.Window.HighIndicatorVisible);
    EXPECT_FALSE(pot.Window.EcoIndicatorVisible);
    EXPECT_TRUE(pot.Window.MilkIndicatorVisible);
}

TEST_F(PotRegisters, UnansweredReadsLeaveAccessValue) {
    // For addresses the pot does not answer, the 0x1234 set before each read comes back whole.
    for (const bridge::RegisterAddress address : {0xFFFFD3, 0xFFFFD6, 0xFFFFD9, 0xFFFFD0}) {
        SCOPED_TRACE(address);
        bridge.SetAccessValue(0x1234);
        EXPECT_EQ(bridge.KernelReadWhole(address), 0x1234);
    }
}

TEST_F(PotRegisters, WritesToReadOnlyRegistersChangeNothing) {
    // Opening the lid and taking a sample first put non-reset values into the snapshot. Writing
    // 0xFF to each address must leave all sixteen fields as they were.
    pot.OnCommandOpenPotClick();
    Read(PotRegister::AdcControlStatus);
    const auto snapshot = [this] {
        const auto& b = pot.Board;
        const auto& s = pot.State;
        const auto& w = pot.Window;
        return std::make_tuple(b.TimeRate, b.LastActuatorByte, b.ButtonBits, b.AdcSample,
                               b.TimeCount, b.InterruptSense, b.InterruptFlags, s.SupplyOut,
                               s.TopOpen, s.TopLock, s.HeaterOn, s.HeaterPowerSupply, w.Temperature,
                               w.StatusWrites, w.WarningVisible, w.Beeps);
    };
    const auto before = snapshot();
    for (const bridge::RegisterAddress address : {0xFFFFE8, 0xFFFFDA, 0xFEEF00, 0xFFFFD1}) {
        SCOPED_TRACE(address);
        bridge.KernelWrite(address, 0xFF);
        EXPECT_EQ(snapshot(), before);
    }
}

} // namespace
