#pragma once
// What each control of the pot window shows: the state that a toolkit keeps in its controls,
// kept here as plain data. The window renders it and turns widget events into Pot calls.

#include "pot/core/PotTexts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace pot {

// A lamp's look. As created a lamp has a border and the default label colours; SetLamp makes
// it lit (white on red, border) or unlit (black on button face, no border).
enum class LampLook { Created, Lit, Unlit };

struct Lamp {
    LampLook Look = LampLook::Created;
    // A lamp counts as lit exactly when it shows its border; the level-sensor register reads
    // the sensor lamps back this way.
    bool HasBorder() const { return Look != LampLook::Unlit; }
};

// The bold and italic attributes of a button's caption font, which hold its latch state.
struct CaptionFont {
    bool Bold = false;
    bool Italic = false;
    bool operator==(const CaptionFont&) const = default;
};

// The six buttons worked with the mouse: the five front-panel buttons and the heater failure.
enum class PanelButton { Command1, Command2, Command3, Command4, Command5, Command6 };
inline constexpr int PanelButtonCount = 6;
// The mouse-button codes the six buttons report; the right button is the one that latches them.
inline constexpr std::int16_t LeftMouseButton = 1;
inline constexpr std::int16_t RightMouseButton = 2;
inline constexpr std::int16_t MiddleMouseButton = 4;

// The front display's level bars, 0 at the bottom, and the inside state's level sensors, 0 the
// lowest.
inline constexpr int LevelBarCount = 4;
inline constexpr int LevelSensorCount = 5;

// The speed and evaporation sliders stand at 0, their left end, to LastSliderPosition; the speed
// is fastest at the right end.
inline constexpr int SliderPositionCount = 7;
inline constexpr int LastSliderPosition = SliderPositionCount - 1;

// Progress bar range and value, single-precision as the control keeps them.
struct ProgressBar {
    float Min = 0;
    float Max = 100;
    float Value = 0;
};

// The modal box of a refused connection: OK only, no icon.
struct MessageBox {
    std::string Title;
    std::string Text;
};

struct PotWindowState {
    // Inside-state lamps (set by UpdateStatus).
    Lamp Check_TopOpen;
    Lamp Check_SupplyOut;
    Lamp Label_WaterSupply;
    Lamp Check_HeaterOn;
    Lamp Check_Lock;
    Lamp Check_HeaterPowerSupply;
    // Water-level sensor lamps, 0 the lowest (set by RefreshDisplay).
    std::array<Lamp, LevelSensorCount> Check_WaterLevel;

    // Front panel, written by the kernel through the registers.
    Lamp Boil;
    Lamp KeepWarm;
    Lamp LockIndicator;
    std::array<Lamp, LevelBarCount> WaterLevelIndicator; // 0 at the bottom
    bool HighIndicatorVisible = true;
    bool EcoIndicatorVisible = true;
    bool MilkIndicatorVisible = true;
    bool WarningVisible = true;
    std::string Temperature = std::string(TemperatureUnset); // the front display
    int Beeps = 0;                                           // system beeps asked for so far

    // Read-outs of the inside-state view.
    std::string Label_WaterQuantity;
    std::string Label_LastTime;
    std::string Label_Temperature;
    std::string Label_HeatQuantity;

    // The simple text of StatusBar1, and how many times it has been written.
    std::string StatusText;
    long StatusWrites = 0;

    // The level bar WaterLevel and the pot picture Picture1.
    ProgressBar WaterLevel;
    std::int16_t Picture = 0; // the PotAppearance shown; 0: no picture
    long PictureLoads = 0;    // pictures put into Picture1 so far

    // Pot view controls.
    bool Command_openPotVisible = true;
    bool Command_closePotVisible = true;
    bool WaterSupplyVisible = true;
    bool WaterSupplyTicked = false;
    bool Option1 = false; // water
    bool Option2 = false; // milk

    // Simulation controls.
    int Slider1 = 0; // speed
    int Slider2 = 0; // evaporation
    bool Timer1Enabled = false;
    int Timer1Interval = 200; // milliseconds

    // Caption fonts of Command1 to Command6, indexed by PanelButton.
    std::array<CaptionFont, PanelButtonCount> ButtonFonts;

    // Set when the load fails: the window must show this box, then unload.
    std::optional<MessageBox> Message;
};

} // namespace pot
