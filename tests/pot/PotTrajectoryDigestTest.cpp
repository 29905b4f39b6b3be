// Whole trajectories through the model's step, compared bit for bit with a computation made apart
// from this code. The grouping of every sum is part of the model, so a regrouped line that stays
// within any printed tolerance still changes the digest.

#include "pot/core/PotConstants.h"
#include "pot/core/PotPhysics.h"
#include "tests/pot/ResetPot.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <ios>
#include <sstream>
#include <string>
#include <vector>

namespace {

// FNV-1a, 64 bits, over the little-endian bytes of each quantity's IEEE bit pattern.
class Fnv1a64 {
public:
    // The integer is shifted rather than its memory read, so bytes are taken lowest first on any
    // host. Each byte is XORed in and then multiplied by the prime, wrapping modulo 2^64.
    void Add(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        for (int shift = 0; shift < 64; shift += 8) {
            hash_ = (hash_ ^ ((bits >> shift) & 0xFF)) * Prime;
        }
    }
    std::uint64_t Value() const { return hash_; }

private:
    // The standard FNV-1a 64-bit offset basis and prime.
    static constexpr std::uint64_t OffsetBasis = 0xcbf29ce484222325;
    static constexpr std::uint64_t Prime = 0x100000001b3;
    std::uint64_t hash_ = OffsetBasis;
};

// Heat content at 293.15 K of the given grams of liquid plus the vessel: temperature times total
// heat capacity.
double RoomHeat(double grams, double specificHeat) {
    return 293.15 * (grams * specificHeat + pot::VesselHeatCapacity);
}

// A step's water and heat, as hex floats, to find the first step that differs.
struct Checkpoint {
    int Step;
    double Water;
    double Heat;
};

// Checkpoints must be sorted by Step, since the test's cursor only moves forward; one listed out
// of order or past Steps is never checked.
struct Trajectory {
    std::string Name;
    std::function<void(pot::PotState&)> Setup;
    int Steps;
    double Dt;
    std::uint64_t Digest;
    std::vector<Checkpoint> Checkpoints;
    // Runs before every step, counted from 1.
    std::function<void(pot::PotState&, int)> BeforeStep;
};

// BeforeStep for runs that change nothing while they run.
void NoChange(pot::PotState&, int) {}

// hexfloat prints every bit of the value, so a mismatch shows the exact difference rather than a
// rounded decimal.
std::string Hex(double value) {
    std::ostringstream text;
    text << std::hexfloat << value;
    return text.str();
}

std::string Hex(std::uint64_t value) {
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

// Gives gtest a name to print for the parameter, whose std::function members it cannot print
// itself.
void PrintTo(const Trajectory& run, std::ostream* out) {
    *out << run.Name;
}

class TrajectoryDigest : public pot_tests::ResetPot,
                         public ::testing::WithParamInterface<Trajectory> {};

TEST_P(TrajectoryDigest, AgreesToTheLastBitAtEveryStep) {
    const Trajectory& run = GetParam();
    // The run steps a copy of the reset state through the free StepModel, leaving the fixture's
    // pot untouched.
    pot::PotState state = pot.State;
    run.Setup(state);
    Fnv1a64 digest;
    auto checkpoint = run.Checkpoints.begin();
    for (int step = 1; step <= run.Steps; ++step) {
        run.BeforeStep(state, step);
        pot::StepModel(state, run.Dt);
        // Water and then heat are added after each step, so swapping them changes the digest.
        digest.Add(state.WaterQuantity);
        digest.Add(state.HeatQuantity);
        if (checkpoint != run.Checkpoints.end() && checkpoint->Step == step) {
            EXPECT_EQ(Hex(state.WaterQuantity), Hex(checkpoint->Water)) << "water, step " << step;
            EXPECT_EQ(Hex(state.HeatQuantity), Hex(checkpoint->Heat)) << "heat, step " << step;
            ++checkpoint;
        }
    }
    // The digest covers every step, so it catches a difference at a step no checkpoint lists.
    EXPECT_EQ(Hex(digest.Value()), Hex(run.Digest));
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, TrajectoryDigest,
    ::testing::Values(
        Trajectory{.Name = "FillThenBoilClosed",
                   .Setup =
                       [](pot::PotState& s) {
                           s.TopOpen = true;
                           s.WaterSupplyOn = true;
                           s.HeaterOn = true;
                       },
                   .Steps = 4000,
                   .Dt = 0.1,
                   .Digest = 0x67d2630a118d36ed,
                   .Checkpoints = {{1, 0x1.8fffcf6bedb19p+6, 0x1.a23f1b3b731aep+15},
                                   {150, 0x1.a5990aea382dap+13, 0x1.e8e120ea1ad68p+21}},
                   .BeforeStep =
                       [](pot::PotState& s, int step) {
                           // Before step 201, after 200 steps of 0.1 s (20 s), the supply stops
                           // and the lid closes; both checkpoints come earlier. The whole run is
                           // 4000 × 0.1 = 400 s.
                           if (step == 201) {
                               s.WaterSupplyOn = false;
                               s.TopOpen = false;
                           }
                       }},
        Trajectory{.Name = "MilkOpenBoilingDry",
                   .Setup =
                       [](pot::PotState& s) {
                           // Milk, open and heated for 6000 × 0.2 s = 1200 s, with the lowest
                           // evaporation factor, 0.8.
                           s.SpecificHeat = pot::MilkSpecificHeat;
                           s.WaterQuantity = 3000;
                           s.HeatQuantity = RoomHeat(3000, pot::MilkSpecificHeat);
                           s.TopOpen = true;
                           s.HeaterOn = true;
                           s.EvaporationRate = 0.8;
                       },
                   .Steps = 6000,
                   .Dt = 0.2,
                   .Digest = 0x98ad17a820f1f0d4,
                   .Checkpoints = {{2000, 0x1.4cde6f350f97fp+10, 0x1.c9a9de80bc045p+18}},
                   .BeforeStep = NoChange},
        Trajectory{.Name = "FastestSpeedSubSteps",
                   .Setup =
                       [](pot::PotState& s) {
                           // 30 steps of 10 s each, 300 s in all, with the supply out, the lid
                           // open and the heater on, so every StepModel call gets a large
                           // interval.
                           s.WaterQuantity = 5000;
                           s.HeatQuantity = RoomHeat(5000, pot::WaterSpecificHeat);
                           s.TopOpen = true;
                           s.HeaterOn = true;
                           s.SupplyOut = true;
                       },
                   .Steps = 30,
                   .Dt = 10,
                   .Digest = 0xb90b1aea4012146d,
                   .Checkpoints = {{1, 0x1.f37262bc03d92p+9, 0x1.3d7b68c6b439dp+18}},
                   .BeforeStep = NoChange}),
    [](const ::testing::TestParamInfo<Trajectory>& info) { return info.param.Name; });

} // namespace
