#include "pot/core/Pot.h"
#include "pot/core/PotAppearance.h"
#include "pot/core/PotConstants.h"
#include "pot/core/PotPhysics.h"

namespace pot {

namespace {

constexpr double NeutralEvaporationRate = 1.0;
constexpr double MillisecondsPerSecond = 1000;

} // namespace

double Pot::GetTemperature() const {
    return pot::GetTemperature(State);
}

double Pot::GetWaterLevel() const {
    return pot::GetWaterLevel(State);
}

void Pot::AdvanceModel(double dt) {
    StepModel(State, dt);
    RefreshDisplay();
}

double Pot::TickSeconds() const {
    return (static_cast<double>(Window.Timer1Interval) / MillisecondsPerSecond) * Board.TimeRate;
}

// The step is the interval, not the real time elapsed, so a late tick loses simulated time.
void Pot::OnTimer1Tick() {
    AdvanceModel(TickSeconds());
}

// The empty vessel at room temperature, water chosen; the lid lock and the window's settings
// stay as they were.
void Pot::ResetInternalState() {
    State.WaterQuantity = 0;
    State.HeatQuantity = VesselHeatCapacity * RoomTemperature;
    State.LastTime = 0;
    State.EvaporationRate = NeutralEvaporationRate;
    State.HeaterOn = false;
    State.TopOpen = false;
    State.WaterSupplyOn = false;
    State.SupplyOut = false;
    State.SpecificHeat = WaterSpecificHeat;
    SelectOption1();
    ClearOption2();
    State.HeaterPowerSupply = false;
    State.HeaterIntact = true;
    ShowPicture(PotClosed);
    State.Appearance = PotClosed;
    UpdateAppearance();
    RefreshDisplay();
    UpdateStatus("");
}

} // namespace pot
