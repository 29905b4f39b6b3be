// Frame2 "操作パネル": the pot's front panel. The two button columns flank the display
// (Frame3), which holds the mode lamps, the temperature with its markers and the level bars.
#include "pot/ui/LampLabel.h"
#include "pot/ui/MouseButton.h"
#include "pot/ui/PotControls.h"
#include "pot/ui/PotFonts.h"
#include "pot/ui/PotWidgets.h"
#include "ui/Twips.h"

#include <QGroupBox>
#include <QLabel>

namespace pot {

namespace {

// Every panel button, and the lock lamp and warning label in the right column, share this width
// and height in twips.
constexpr int ButtonWidth = 1575;
constexpr int ButtonHeight = 375;
// The left column ends at 120 + 1575 = 1695 and the right column starts at 7200, so Frame3, from
// 1815 to 1815 + 5265 = 7080, fits between them; the right column ends at 8775, inside Frame2's
// width of 8895.
constexpr int LeftColumn = 120;
constexpr int RightColumn = 7200;
constexpr int FirstRow = 360;
constexpr int SecondRow = 960;
constexpr int ThirdRow = 1560;
constexpr int BottomRow = 2490;
constexpr int LevelBarSize = 255;
constexpr int LevelBarLeft = 465;
// Bar i has its top at 1410 - i × 330, so bar 0 sits lowest at 1410 and bar 3 highest at 420; bar
// 0's foot at 1410 + 255 = 1665 stays inside Frame6's height of 1770.
constexpr int LowestLevelBarTop = 1410;
constexpr int LevelBarPitch = 330;

// Places a panel button on the frame at the given top-left corner, always at the shared button
// size, with its caption read as UTF-8.
MouseButton* AddPanelButton(QWidget* frame, const char* name, const char* caption, int left,
                            int top) {
    return Place(new MouseButton(QString::fromUtf8(caption), frame), name,
                 ui::FromTwips(left, top, ButtonWidth, ButtonHeight));
}

// Frame7: the temperature, its unit and the three markers, each standing over its caption.
void BuildTemperatureDisplay(QWidget* display, PotWidgets& w) {
    auto* frame7 = AddFrame(display, "Frame7", "", ui::FromTwips(1050, 570, 2700, 1170));
    // The caption comes from the pot's state at the first render.
    w.Temperature = AddLabel(frame7, "Temperature", "", ui::FromTwips(60, 90, 1920, 750),
                             Qt::AlignRight | Qt::AlignVCenter);
    // The display face needs its substitution registered before use, which the window does before
    // it builds the layout.
    w.Temperature->setFont(DisplayFont(TemperaturePointSize));
    AddLabel(frame7, "Label3", "℃", ui::FromTwips(2010, 240, 540, 510), Qt::AlignCenter)
        ->setFont(DisplayFont(DisplayCaptionPointSize));
    // Frame7 starts at 1050 in the display, so a marker at 120 inside it lies at 1050 + 120 =
    // 1170, the left edge of the LabelHigh caption; the other markers line up with their captions
    // the same way, at 2040 and 2910.
    w.HighIndicator =
        AddLabel(frame7, "HighIndicator", "▼", ui::FromTwips(120, 870, 780, 240), Qt::AlignCenter);
    w.EcoIndicator =
        AddLabel(frame7, "EcoIndicator", "▼", ui::FromTwips(990, 870, 780, 240), Qt::AlignCenter);
    w.MilkIndicator =
        AddLabel(frame7, "MilkIndicator", "▼", ui::FromTwips(1860, 870, 780, 240), Qt::AlignCenter);
    // The captions belong to the display, not to Frame7, and sit just under Frame7, which spans
    // tops 570 to 1740.
    AddLabel(display, "LabelHigh", "高温", ui::FromTwips(1170, 1770, 780, 270), Qt::AlignCenter);
    AddLabel(display, "LabelEco", "節約", ui::FromTwips(2040, 1770, 780, 270), Qt::AlignCenter);
    AddLabel(display, "LabelMilk", "ミルク", ui::FromTwips(2910, 1770, 780, 270), Qt::AlignCenter);
}

// Frame6 "水位": the four level bars in a column, 0 at the bottom.
void BuildLevelBars(QWidget* display, PotWidgets& w) {
    auto* frame6 = AddFrame(display, "Frame6", "水位", ui::FromTwips(3930, 300, 1200, 1770));
    // The loop runs over the array's size, LevelBarCount, and the pitch above fits four bars into
    // the frame's height.
    for (int i = 0; i < static_cast<int>(w.WaterLevelIndicator.size()); ++i) {
        // Each lamp's object name is WaterLevelIndicator followed by its index, so
        // WaterLevelIndicator0 is the lowest bar.
        const QByteArray name = "WaterLevelIndicator" + QByteArray::number(i);
        w.WaterLevelIndicator[i] =
            AddLamp(frame6, name.constData(), "",
                    ui::FromTwips(LevelBarLeft, LowestLevelBarTop - i * LevelBarPitch, LevelBarSize,
                                  LevelBarSize));
    }
}

// Frame3: the pot's display between the button columns.
void BuildDisplay(QWidget* panel, PotWidgets& w) {
    auto* frame3 = AddFrame(panel, "Frame3", "", ui::FromTwips(1815, 240, 5265, 2190));
    w.Boil = AddLamp(frame3, "Boil", "沸騰", ui::FromTwips(1320, 150, 960, 330));
    w.KeepWarm = AddLamp(frame3, "KeepWarm", "保温", ui::FromTwips(2400, 150, 960, 330));
    AddLabel(frame3, "Label1", "温度", ui::FromTwips(120, 870, 870, 480), Qt::AlignCenter)
        ->setFont(DisplayFont(DisplayCaptionPointSize));
    // Both are built inside the display frame, so their coordinates are relative to Frame3.
    BuildTemperatureDisplay(frame3, w);
    BuildLevelBars(frame3, w);
}

} // namespace

void BuildFrontPanel(QWidget* form, PotWidgets& w) {
    auto* frame2 = AddFrame(form, "Frame2", "操作パネル", ui::FromTwips(0, 0, 8895, 3015));
    auto& buttons = w.PanelButtons;
    // Each button is stored at its PanelButton index, not in build order; Command4 is built second
    // but goes to its own enum slot, and ConnectPanelButtons loops over these slots.
    buttons[static_cast<int>(PanelButton::Command1)] =
        AddPanelButton(frame2, "Command1", "沸騰", LeftColumn, FirstRow);
    buttons[static_cast<int>(PanelButton::Command4)] =
        AddPanelButton(frame2, "Command4", "タイマ", LeftColumn, SecondRow);
    buttons[static_cast<int>(PanelButton::Command2)] =
        AddPanelButton(frame2, "Command2", "給湯", RightColumn, FirstRow);
    buttons[static_cast<int>(PanelButton::Command3)] =
        AddPanelButton(frame2, "Command3", "解除", RightColumn, SecondRow);
    buttons[static_cast<int>(PanelButton::Command5)] =
        AddPanelButton(frame2, "Command5", "保温設定", 3660, BottomRow);
    BuildDisplay(frame2, w);
    // The lock lamp takes the third row under Command3, at a button's size, so the right column
    // reads as one stack.
    w.LockIndicator = AddLamp(frame2, "LockIndicator", "ロック",
                              ui::FromTwips(RightColumn, ThirdRow, ButtonWidth, ButtonHeight));
    w.Warning =
        AddLabel(frame2, "Warning", "警告",
                 ui::FromTwips(RightColumn, BottomRow, ButtonWidth, ButtonHeight), Qt::AlignCenter);
    // The warning gets red as its ground and the palette's HighlightedText colour as its text;
    // setAutoFillBackground is needed because a QLabel does not paint its Window colour otherwise,
    // and ShowBorder gives it the lamps' sunken line.
    QPalette warning = w.Warning->palette();
    warning.setColor(QPalette::Window, Qt::red);
    warning.setColor(QPalette::WindowText, warning.color(QPalette::HighlightedText));
    w.Warning->setPalette(warning);
    w.Warning->setAutoFillBackground(true);
    ShowBorder(*w.Warning, true);
}

} // namespace pot
