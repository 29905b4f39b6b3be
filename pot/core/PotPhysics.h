#pragma once
// The pot's physics over PotState: the two measurements, the rates of water and heat, and the
// fourth-order step. Pure functions: nothing here touches the window.

#include "pot/core/PotState.h"

namespace pot {

// Kelvin, with the fixed 0.5 K of every reading.
double GetTemperature(const PotState& pot);
// Centimetres of level.
double GetWaterLevel(const PotState& pot);

// b if a > b, else a (a on a tie).
double MinOf(double a, double b);
// b if a < b, else a (a on a tie).
double MaxOf(double a, double b);

// The rates of change of water (g/s) and heat (cal/s) at the stage's water and heat, with the
// flags, the specific heat and the inflow limit taken from the record.
void ComputeDerivatives(const PotState& pot, double& waterRate, double& heatRate, double water,
                        double heat);

// Advances WaterQuantity, HeatQuantity and LastTime by dt seconds. A step longer than
// MaxSingleStep is split into equal sub-steps of at most that length, because one fourth-order
// step over the fastest terms overshoots beyond it.
void StepModel(PotState& pot, double dt);
inline constexpr double MaxSingleStep = 1.0;

// The number of equal sub-steps StepModel takes for dt: dt / MaxSingleStep rounded up, at least
// 1, and at most MaxSubSteps so that an absurd step still ends (an infinite one takes the most, a
// step that is not a number takes one).
int SubStepCount(double dt);
inline constexpr int MaxSubSteps = 1 << 20;

} // namespace pot
