#include "pot/core/NumberText.h"
#include "pot/core/Pot.h"
#include "pot/core/PotConstants.h"
#include "pot/core/PotPhysics.h"
#include "pot/core/PotTexts.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace pot {

namespace {

constexpr double ZeroCelsius = 273.15;          // K
constexpr double HundredthsPerCentimetre = 100; // the bar counts hundredths of a centimetre

// Grams at which each level sensor turns on, lowest first. These stored values, not PotArea
// times the nominal level, are what the sensors compare with.
constexpr std::array<double, LevelSensorCount> LevelSensorThresholds = {
    2714.336052701579, 5428.672105403158, 8143.008158104735, 10857.344210806315, 12893.096250332497,
};

std::string ReadOut(double value, int decimals, std::string_view unit) {
    return GetNumberText(RoundHalfEven(value, decimals)) + std::string(unit);
}

} // namespace

void Pot::RefreshDisplay() {
    const double water = State.WaterQuantity;
    Window.Label_WaterQuantity = ReadOut(water / PotArea, 2, UnitCentimetre);

    // A negative amount would put the bar below its range; it rests at its minimum instead.
    const double bar = RoundHalfEven((water / PotArea) * HundredthsPerCentimetre, 0);
    Window.WaterLevel.Value =
        static_cast<float>(MaxOf(MinOf(bar, Window.WaterLevel.Max), Window.WaterLevel.Min));

    const bool empty = water < EmptyQuantity;
    for (std::size_t k = 0; k < LevelSensorThresholds.size(); ++k) {
        SetLamp(Window.Check_WaterLevel[k], water >= LevelSensorThresholds[k]);
    }

    Window.Label_LastTime = ReadOut(State.LastTime, 0, UnitSecond);

    const double temperature = GetTemperature();
    Window.Label_Temperature = ReadOut(temperature - ZeroCelsius, 1, UnitCelsius);
    const bool hot = temperature >= DangerTemperature;

    Window.Label_HeatQuantity = ReadOut(State.HeatQuantity, 2, UnitCalorie);

    if (empty || hot) {
        UpdateStatus("");
    } else {
        UpdateAppearance();
    }
}

} // namespace pot
