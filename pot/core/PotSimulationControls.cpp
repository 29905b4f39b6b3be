// The two sliders that steer the simulation itself: the speed of simulated time and the
// evaporation factor. Neither refreshes the status, the read-outs or the picture.
#include "pot/core/Pot.h"

#include <array>
#include <cstddef>

namespace pot {

namespace {

// Indexed by slider position, 0 at the left end.
using SliderTable = std::array<double, SliderPositionCount>;
constexpr SliderTable SpeedTable = {0.01, 0.1, 0.5, 1, 2, 10, 100};
constexpr SliderTable EvaporationTable = {0.8, 0.9, 0.95, 1.0, 1.05, 1.1, 1.15};

// The interval of Timer1 from the first click of the speed slider on.
constexpr int SpeedTimerInterval = 100;

// Positions outside the table leave the value as it is.
bool IsSliderPosition(int position) {
    return position >= 0 && position < SliderPositionCount;
}

} // namespace

void Pot::OnSlider1Click(int position) {
    Window.Slider1 = position;
    if (IsSliderPosition(position)) {
        Board.TimeRate = SpeedTable[static_cast<std::size_t>(position)];
    }
    Window.Timer1Interval = SpeedTimerInterval;
}

void Pot::OnSlider2Click(int position) {
    Window.Slider2 = position;
    if (IsSliderPosition(position)) {
        State.EvaporationRate = EvaporationTable[static_cast<std::size_t>(position)];
    }
}

} // namespace pot
