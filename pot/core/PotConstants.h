#pragma once
// The constants of the pot, each defined once. Units: grams, centimetres, calories, kelvin,
// seconds.

namespace pot {

// The pot is a cylinder of 12 cm radius whose wall stands 30 cm high, full at the top. Its circle
// constant is the one the model was tuned with, rounded to 15 digits and so not the double
// nearest π; with it the area and capacity come out as exactly the doubles the physics were
// pinned with.
inline constexpr double ModelPi = 3.14159265358979;
inline constexpr double PotRadius = 12;                              // cm
inline constexpr double WallHeight = 30;                             // cm
inline constexpr double PotArea = ModelPi * (PotRadius * PotRadius); // cm², grams per cm of level
inline constexpr double PotCapacity = PotArea * WallHeight;          // g

inline constexpr double VesselMass = 273.13320689574914; // g-equivalent of the vessel
inline constexpr double VesselSpecificHeat = 0.3;        // cal/(g·K)
inline constexpr double LatentHeat = 540;                // cal/g
inline constexpr double HeaterOutput = 2000;             // cal/s
inline constexpr double SupplyOutRate = 400;             // g/s
inline constexpr double WaterSupplyRate = 1000;          // g/s
inline constexpr double RoomTemperature = 293.15;        // K
inline constexpr double BoilingPoint = 373.15;           // K
inline constexpr double TopClosedEvaporation = 0.2;      // factor while the lid is closed
inline constexpr double EmptyQuantity = 20;              // g; below it the pot is empty
inline constexpr double SteamingTemperature = 358.15;    // K
inline constexpr double DangerTemperature = 423.15;      // K
inline constexpr double ReadingOffset = 0.5;             // K added to every reading

// The heat capacity of the empty vessel, cal/K: the product 0.3 × 273.13320689574914.
inline constexpr double VesselHeatCapacity = VesselSpecificHeat * VesselMass;

inline constexpr double WaterSpecificHeat = 1.0;
inline constexpr double MilkSpecificHeat = 0.93;

} // namespace pot
