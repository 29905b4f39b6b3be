#include "pot/core/PotPhysics.h"

#include "pot/core/PotConstants.h"

#include <cmath>

namespace pot {

namespace {

// The heat exchange with the room: a part that grows with the wetted wall, and one of the whole
// outer surface.
constexpr double WettedWallExchange = 3e-08;
constexpr double OuterSurfaceExchange = 0.001;

// Slow evaporation below boiling, per calorie and gram.
constexpr double SlowEvaporation = 1e-13;

double Flag(bool on) {
    return on ? 1.0 : 0.0;
}

struct Rates {
    double Water;
    double Heat;
};

Rates RatesAt(const PotState& pot, double water, double heat) {
    Rates rates{};
    ComputeDerivatives(pot, rates.Water, rates.Heat, water, heat);
    return rates;
}

// One classic fourth-order step; the record is written only after all four stages.
void StepOnce(PotState& pot, double dt) {
    const double w = pot.WaterQuantity;
    const double q = pot.HeatQuantity;
    const Rates k1 = RatesAt(pot, w, q);
    const Rates k2 = RatesAt(pot, w + (k1.Water * dt) / 2, q + (k1.Heat * dt) / 2);
    const Rates k3 = RatesAt(pot, w + (k2.Water * dt) / 2, q + (k2.Heat * dt) / 2);
    const Rates k4 = RatesAt(pot, w + k3.Water * dt, q + k3.Heat * dt);
    pot.WaterQuantity =
        w + ((((k1.Water + 2 * (k2.Water + k3.Water)) + k4.Water) * dt) / 6) * pot.EvaporationRate;
    pot.HeatQuantity = q + (((k1.Heat + 2 * (k2.Heat + k3.Heat)) + k4.Heat) * dt) / 6;
}

} // namespace

double GetTemperature(const PotState& pot) {
    return pot.HeatQuantity / (pot.WaterQuantity * pot.SpecificHeat + VesselHeatCapacity) +
           ReadingOffset;
}

double GetWaterLevel(const PotState& pot) {
    return pot.WaterQuantity / PotArea;
}

double MinOf(double a, double b) {
    return a > b ? b : a;
}

double MaxOf(double a, double b) {
    return a < b ? b : a;
}

// Each line keeps the grouping the model was tuned with, so results agree to the last bit.
void ComputeDerivatives(const PotState& pot, double& waterRate, double& heatRate, double water,
                        double heat) {
    const double c = pot.SpecificHeat;
    const double out = MinOf(SupplyOutRate * Flag(pot.SupplyOut), water);
    const double in =
        MinOf(WaterSupplyRate * Flag(pot.WaterSupplyOn), PotCapacity - pot.WaterQuantity);
    const double rest = (water - out) + in;
    const double t = heat / (c * water + VesselHeatCapacity);
    const double carried = (t * c) * out;
    const double k = ((2.0 * PotArea) * WettedWallExchange) * (water * std::sqrt(PotArea)) +
                     OuterSurfaceExchange * (PotArea + (2.0 * ModelPi) * WallHeight);
    const double x1 = MaxOf(0, (heat - carried) - BoilingPoint * (rest * c + k));
    const double e1 =
        MinOf(((SlowEvaporation * PotArea) * (heat - carried)) * rest + x1 / LatentHeat, rest);
    const double x2 =
        MaxOf(0, ((heat - carried) - e1 * LatentHeat) - BoilingPoint * ((rest - e1) * c + k));
    double e = MinOf(
        ((SlowEvaporation * PotArea) * (heat - carried)) * (rest - e1) + x2 / LatentHeat, rest);
    if (!pot.TopOpen) {
        e = e * TopClosedEvaporation;
    }
    heatRate =
        ((HeaterOutput * Flag(pot.HeaterOn) - LatentHeat * e) + RoomTemperature * (k + c * in)) -
        t * (k + c * out);
    waterRate = ((-e) + in) - out;
}

// The pump below 400 g, the run-off above capacity and open boiling all relax at about one per
// second; a single step follows them up to a second but overshoots and swings beyond it, so a
// longer step is split into equal sub-steps of at most a second.
int SubStepCount(double dt) {
    const double wanted = std::ceil(dt / MaxSingleStep);
    if (!(wanted > 1)) {
        return 1;
    }
    return wanted < MaxSubSteps ? static_cast<int>(wanted) : MaxSubSteps;
}

void StepModel(PotState& pot, double dt) {
    const int subSteps = SubStepCount(dt);
    for (int i = 0; i < subSteps; ++i) {
        StepOnce(pot, dt / subSteps);
    }
    pot.LastTime = pot.LastTime + dt;
}

} // namespace pot
