#pragma once
// A pot in the state that a reset leaves, with the level bar's range that the window's load
// sets, and helpers that put a given amount and temperature into it.

#include "pot/core/Pot.h"
#include "pot/core/PotConstants.h"
#include "pot/core/PotPhysics.h"
#include "tests/support/FakeDeviceBridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pot_tests {

inline constexpr float LevelBarMax = 3000;

// The heat that makes GetTemperature read exactly kelvin, or the largest that reads below it
// where no heat reads it exactly (430 K with 10 g, say); tests at an edge check the reading.
inline double HeatForTemperature(const pot::PotState& state, double kelvin) {
    pot::PotState probe = state;
    probe.HeatQuantity = (kelvin - pot::ReadingOffset) *
                         (probe.WaterQuantity * probe.SpecificHeat + pot::VesselHeatCapacity);
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    while (pot::GetTemperature(probe) < kelvin) {
        probe.HeatQuantity = std::nextafter(probe.HeatQuantity, Infinity);
    }
    while (pot::GetTemperature(probe) > kelvin) {
        probe.HeatQuantity = std::nextafter(probe.HeatQuantity, -Infinity);
    }
    return probe.HeatQuantity;
}

class ResetPot : public ::testing::Test {
protected:
    ResetPot() {
        pot.Window.WaterLevel.Max = LevelBarMax;
        pot.ResetInternalState();
    }

    // grams of liquid reading kelvin, without any refresh.
    void SetContents(double grams, double kelvin) {
        pot.State.WaterQuantity = grams;
        pot.State.HeatQuantity = HeatForTemperature(pot.State, kelvin);
    }

    testing_support::FakeDeviceBridge bridge;
    pot::Pot pot{bridge};
};

} // namespace pot_tests
