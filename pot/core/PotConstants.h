#pragma once
// The constants of the pot, each defined once. Units: grams, centimetres, calories, kelvin,
// seconds.

namespace pot {

inline constexpr double PotArea = 452.38934211692975;     // cm², grams per cm of level
inline constexpr double PotCapacity = 13571.680263507893; // g, 30 cm of level
inline constexpr double VesselMass = 273.13320689574914;  // g-equivalent of the vessel
inline constexpr double VesselSpecificHeat = 0.3;         // cal/(g·K)
inline constexpr double LatentHeat = 540;                 // cal/g
inline constexpr double HeaterOutput = 2000;              // cal/s
inline constexpr double SupplyOutRate = 400;              // g/s
inline constexpr double WaterSupplyRate = 1000;           // g/s
inline constexpr double RoomTemperature = 293.15;         // K
inline constexpr double BoilingPoint = 373.15;            // K
inline constexpr double TopClosedEvaporation = 0.2;       // factor while the lid is closed
inline constexpr double EmptyQuantity = 20;               // g; below it the pot is empty
inline constexpr double SteamingTemperature = 358.15;     // K
inline constexpr double DangerTemperature = 423.15;       // K
inline constexpr double ReadingOffset = 0.5;              // K added to every reading

// The heat capacity of the empty vessel, cal/K: the product 0.3 × 273.13320689574914.
inline constexpr double VesselHeatCapacity = VesselSpecificHeat * VesselMass;

inline constexpr double WaterSpecificHeat = 1.0;
inline constexpr double MilkSpecificHeat = 0.93;

} // namespace pot
