#pragma once
// The pot's physical state: one record for the whole program, all zero at program start.

#include <cstdint>

namespace pot {

struct PotState {
    double SpecificHeat = 0.0;      // cal/(g·K): 1.0 water, 0.93 milk
    bool HeaterIntact = false;      // false while a heater failure is simulated
    double LastTime = 0.0;          // simulated seconds since the last reset
    double EvaporationRate = 0.0;   // factor on the whole change of water of a step
    bool WaterSupplyOn = false;     // the supply is filling the pot
    bool SupplyOut = false;         // the pump is running
    bool TopOpen = false;           // the lid is open
    bool HeaterOn = false;          // the heater is running
    double WaterQuantity = 0.0;     // grams of liquid
    double HeatQuantity = 0.0;      // calories held by liquid and vessel, from 0 K
    bool TopLock = false;           // the lid lock is on
    bool HeaterPowerSupply = false; // the heater's power is on
    std::int16_t Appearance = 0;    // the PotAppearance shown; 0 before the first reset
};

} // namespace pot
