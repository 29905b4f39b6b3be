#pragma once
// The controls of the pot window by their control names: what the layout builds, the renderer
// writes and the window wires to the pot.

#include "pot/core/PotWindowState.h"

#include <array>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;
class QWidget;

namespace pot {

class ClickSlider;
class LampLabel;
class MouseButton;

struct PotWidgets {
    // Front panel (Frame2), and Command6 of the inside-state view; indexed by PanelButton.
    std::array<MouseButton*, PanelButtonCount> PanelButtons{};
    LampLabel* Boil = nullptr;
    LampLabel* KeepWarm = nullptr;
    LampLabel* LockIndicator = nullptr;
    std::array<LampLabel*, LevelBarCount> WaterLevelIndicator{}; // 0 at the bottom
    QLabel* HighIndicator = nullptr;
    QLabel* EcoIndicator = nullptr;
    QLabel* MilkIndicator = nullptr;
    QLabel* Temperature = nullptr;
    QLabel* Warning = nullptr;

    // Inside-state view (Frame4).
    LampLabel* Check_TopOpen = nullptr;
    LampLabel* Check_SupplyOut = nullptr;
    LampLabel* Label_WaterSupply = nullptr;
    LampLabel* Check_HeaterOn = nullptr;
    LampLabel* Check_Lock = nullptr;
    LampLabel* Check_HeaterPowerSupply = nullptr;
    std::array<LampLabel*, LevelSensorCount> Check_WaterLevel{}; // 0 at the left, the lowest sensor
    QLabel* Label_WaterQuantity = nullptr;
    QLabel* Label_LastTime = nullptr;
    QLabel* Label_Temperature = nullptr;
    QLabel* Label_HeatQuantity = nullptr;
    ClickSlider* Slider1 = nullptr; // speed
    ClickSlider* Slider2 = nullptr; // evaporation
    QPushButton* Command7 = nullptr;

    // Pot view (Frame1).
    QPushButton* Command_openPot = nullptr;
    QPushButton* Command_closePot = nullptr;
    QCheckBox* WaterSupply = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QProgressBar* WaterLevel = nullptr;
    QLabel* Picture1 = nullptr;

    QStatusBar* StatusBar1 = nullptr;
    QTimer* Timer1 = nullptr;
};

// Builds the three frames and the status bar on the form, each control at its place.
void BuildFrontPanel(QWidget* form, PotWidgets& widgets);
void BuildInsideState(QWidget* form, PotWidgets& widgets);
void BuildPotView(QWidget* form, PotWidgets& widgets);
void BuildStatusBar(QWidget* form, PotWidgets& widgets);

} // namespace pot
