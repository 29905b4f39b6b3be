// Frame4 "ポット内部状態": the read-outs on the left, the sensor lamps (Frame5) and the state
// lamps with the heater-failure button (Frame8) in the middle, the simulation controls on the
// right.
#include "pot/ui/ClickSlider.h"
#include "pot/ui/LampLabel.h"
#include "pot/ui/MouseButton.h"
#include "pot/ui/PotControls.h"
#include "pot/ui/PotWidgets.h"
#include "ui/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <array>

namespace pot {

namespace {

constexpr int CaptionLeft = 180;
constexpr int CaptionWidth = 840;
constexpr int ReadOutLeft = 1080;
constexpr int ReadOutWidth = 1800; // holds " 5100000.00 cal", a full pot at the boil
constexpr int LineHeight = 300;
constexpr int FirstLineTop = 360;
constexpr int LinePitch = 450;

// Frame5 above Frame8, right of the read-outs.
constexpr int LampFramesLeft = 3030;
constexpr int LampFramesWidth = 3840;
constexpr int SensorLampTop = 330;
constexpr int SensorLampLeft = 90;
constexpr int SensorLampPitch = 750;
constexpr int SensorLampWidth = 660;
constexpr int StateLampWidth = 1200;
constexpr int LampHeight = 330;
// The third column ends at 2550 + 1200 = 3750, inside Frame8's width of 3840.
constexpr std::array<int, 3> StateColumns = {90, 1320, 2550};
constexpr std::array<int, 2> StateRows = {120, 480};

constexpr int ControlsLeft = 6990;
constexpr int ControlsWidth = 1800;
constexpr int SliderHeight = 390;
constexpr int SliderCaptionWidth = 900;
constexpr int SliderCaptionHeight = 240;
constexpr int SliderEndWidth = 600;
constexpr int SliderEndHeight = 210;

// One line of the read-outs: the caption, and the read-out on its right.
QLabel* AddReadOut(QWidget* frame, int line, const char* captionName, const char* caption,
                   const char* readOutName) {
    const int top = FirstLineTop + line * LinePitch;
    AddLabel(frame, captionName, caption,
             ui::FromTwips(CaptionLeft, top, CaptionWidth, LineHeight));
    // The read-out starts empty and is the one returned; the caption label is not kept.
    QLabel* readOut =
        AddLabel(frame, readOutName, "", ui::FromTwips(ReadOutLeft, top, ReadOutWidth, LineHeight));
    // Only the read-out gets the sunken panel; its caption stays a plain label.
    readOut->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return readOut;
}

// Frame5 "水位センサ": the five sensor lamps in a row, 0 at the left.
void BuildSensorLamps(QWidget* frame4, PotWidgets& w) {
    constexpr std::array<const char*, LevelSensorCount> captions = {"第1", "第2", "第3", "第4",
                                                                    "満水"};
    auto* frame5 = AddFrame(frame4, "Frame5", "水位センサ",
                            ui::FromTwips(LampFramesLeft, 210, LampFramesWidth, 780));
    // The loop runs over captions, whose size is LevelSensorCount, so each Check_WaterLevel slot
    // gets a lamp.
    for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
        const QByteArray name = "Check_WaterLevel" + QByteArray::number(i);
        // Lamp i has its left at 90 + i × 750: lamp 0 at 90 and lamp 4 at 3090, ending at 3090 +
        // 660 = 3750, inside Frame5's width of 3840.
        w.Check_WaterLevel[i] = AddLamp(frame5, name.constData(), captions[i],
                                        ui::FromTwips(SensorLampLeft + i * SensorLampPitch,
                                                      SensorLampTop, SensorLampWidth, LampHeight));
    }
}

// column must be 0 to 2 and row 0 or 1, since they index StateColumns and StateRows.
LampLabel* AddStateLamp(QWidget* frame8, const char* name, const char* caption, int column,
                        int row) {
    return AddLamp(frame8, name, caption,
                   ui::FromTwips(StateColumns[column], StateRows[row], StateLampWidth, LampHeight));
}

// Frame8: the six state lamps in three columns of two, and the heater-failure button.
void BuildStateLamps(QWidget* frame4, PotWidgets& w) {
    // Frame8 starts at 1050, just under Frame5, which spans 210 to 990.
    auto* frame8 =
        AddFrame(frame4, "Frame8", "", ui::FromTwips(LampFramesLeft, 1050, LampFramesWidth, 1290));
    w.Label_WaterSupply = AddStateLamp(frame8, "Label_WaterSupply", "給水中", 0, 0);
    w.Check_SupplyOut = AddStateLamp(frame8, "Check_SupplyOut", "給湯中", 0, 1);
    w.Check_HeaterPowerSupply = AddStateLamp(frame8, "Check_HeaterPowerSupply", "ヒータ電源", 1, 0);
    w.Check_HeaterOn = AddStateLamp(frame8, "Check_HeaterOn", "ヒータ動作中", 1, 1);
    w.Check_TopOpen = AddStateLamp(frame8, "Check_TopOpen", "ふた開放", 2, 0);
    w.Check_Lock = AddStateLamp(frame8, "Check_Lock", "ふたロック", 2, 1);
    // Command6 sits here but is stored in PanelButtons, so the window wires it with the front
    // panel's buttons; it takes the middle column from 870 to 1230, inside Frame8's height of
    // 1290.
    w.PanelButtons[static_cast<int>(PanelButton::Command6)] =
        Place(new MouseButton(QString::fromUtf8("ヒータ故障"), frame8), "Command6",
              ui::FromTwips(StateColumns[1], 870, StateLampWidth, 360));
}

ClickSlider* AddSlider(QWidget* frame4, const char* name, int top) {
    auto* slider = Place(new ClickSlider(frame4), name,
                         ui::FromTwips(ControlsLeft, top, ControlsWidth, SliderHeight));
    // Positions run from 0 to LastSliderPosition; with ClickSlider's step and tick interval of 1,
    // every position has its own tick.
    slider->setRange(0, LastSliderPosition);
    return slider;
}

// The evaporation slider above the speed slider, whose ends are captioned, and the reset button.
void BuildSimulationControls(QWidget* frame4, PotWidgets& w) {
    AddLabel(frame4, "Label6", "蒸発",
             ui::FromTwips(ControlsLeft, 240, SliderCaptionWidth, SliderCaptionHeight));
    w.Slider2 = AddSlider(frame4, "Slider2", 480);
    AddLabel(frame4, "Label5", "速度",
             ui::FromTwips(ControlsLeft, 900, SliderCaptionWidth, SliderCaptionHeight));
    w.Slider1 = AddSlider(frame4, "Slider1", 1140);
    AddLabel(frame4, "Label2", "slow",
             ui::FromTwips(ControlsLeft, 1530, SliderEndWidth, SliderEndHeight));
    // The fast caption's left edge is 6990 + 1800 - 600 = 8190 and its text is right-aligned, so
    // it ends where the speed slider does, at 8790, while slow starts at the slider's left edge.
    AddLabel(frame4, "Label9", "fast",
             ui::FromTwips(ControlsLeft + ControlsWidth - SliderEndWidth, 1530, SliderEndWidth,
                           SliderEndHeight),
             Qt::AlignRight | Qt::AlignVCenter);
    // The reset button has the controls' width and a slider's height, running from 1860 to 2250,
    // inside Frame4's height of 2415.
    w.Command7 = Place(new QPushButton(QString::fromUtf8("内部状態リセット"), frame4), "Command7",
                       ui::FromTwips(ControlsLeft, 1860, ControlsWidth, SliderHeight));
}

} // namespace

void BuildInsideState(QWidget* form, PotWidgets& w) {
    // Frame4 starts at 3120, just under Frame2's height of 3015, and has the same width of 8895.
    auto* frame4 = AddFrame(form, "Frame4", "ポット内部状態", ui::FromTwips(0, 3120, 8895, 2415));
    // The first caption's object name is its caption text, 水位, as passed; the other captions carry
    // LabelN names.
    w.Label_WaterQuantity = AddReadOut(frame4, 0, "水位", "水位", "Label_WaterQuantity");
    w.Label_LastTime = AddReadOut(frame4, 1, "Label4", "経過時間", "Label_LastTime");
    w.Label_Temperature = AddReadOut(frame4, 2, "Label8", "温度", "Label_Temperature");
    w.Label_HeatQuantity = AddReadOut(frame4, 3, "Label7", "熱量", "Label_HeatQuantity");
    BuildSensorLamps(frame4, w);
    BuildStateLamps(frame4, w);
    BuildSimulationControls(frame4, w);
}

} // namespace pot
