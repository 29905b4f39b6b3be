// The pot window's frame, size, controls and places.
#include "PotWindowFixture.h"

#include "pot/ui/ClickSlider.h"
#include "pot/ui/LampLabel.h"
#include "pot/ui/MouseButton.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>

namespace {

// A control's object name and the caption expected when the window opens.
struct ControlCaption {
    const char* Name;
    const char* Caption;
};

// Group boxes carry their caption as a title. Other controls are read through the "text" property,
// which yields an empty string for a control without one, so a row with an empty caption also
// passes for such a control.
QString CaptionOf(const QWidget* control) {
    if (const auto* frame = qobject_cast<const QGroupBox*>(control)) {
        return frame->title();
    }
    return control->property("text").toString();
}

// Every control of the three frames, with the caption that it shows when the window opens.
constexpr ControlCaption Captions[] = {
    {"Frame2", "操作パネル"},
    {"Frame4", "ポット内部状態"},
    {"Frame1", "ポットの様子"},
    {"Command1", "沸騰"},
    {"Command2", "給湯"},
    {"Command3", "解除"},
    {"Command4", "タイマ"},
    {"Command5", "保温設定"},
    {"Frame3", ""},
    {"Boil", "沸騰"},
    {"KeepWarm", "保温"},
    {"Label1", "温度"},
    {"Frame7", ""},
    {"Temperature", "-888"},
    {"Label3", "℃"},
    {"HighIndicator", "▼"},
    {"EcoIndicator", "▼"},
    {"MilkIndicator", "▼"},
    {"LabelHigh", "高温"},
    {"LabelEco", "節約"},
    {"LabelMilk", "ミルク"},
    {"Frame6", "水位"},
    {"WaterLevelIndicator0", ""},
    {"WaterLevelIndicator3", ""},
    {"LockIndicator", "ロック"},
    {"Warning", "警告"},
    {"水位", "水位"},
    {"Label4", "経過時間"},
    {"Label8", "温度"},
    {"Label7", "熱量"},
    {"Frame5", "水位センサ"},
    {"Check_WaterLevel0", "第1"},
    {"Check_WaterLevel1", "第2"},
    {"Check_WaterLevel2", "第3"},
    {"Check_WaterLevel3", "第4"},
    {"Check_WaterLevel4", "満水"},
    {"Frame8", ""},
    {"Label_WaterSupply", "給水中"},
    {"Check_SupplyOut", "給湯中"},
    {"Check_HeaterPowerSupply", "ヒータ電源"},
    {"Check_HeaterOn", "ヒータ動作中"},
    {"Check_TopOpen", "ふた開放"},
    {"Check_Lock", "ふたロック"},
    {"Command6", "ヒータ故障"},
    {"Label6", "蒸発"},
    {"Label5", "速度"},
    {"Label2", "slow"},
    {"Label9", "fast"},
    {"Command7", "内部状態リセット"},
    {"Command_openPot", "ふた開"},
    {"Command_closePot", "ふた閉"},
    {"WaterSupply", "給水"},
    {"Option1", "水"},
    {"Option2", "ミルク"},
};

TEST_F(PotWindowTest, EveryControlCarriesItsCaption) {
    for (const ControlCaption& row : Captions) {
        const QWidget* control = Find(row.Name);
        // The ASSERT stops the whole test at the first control not found.
        ASSERT_NE(control, nullptr) << row.Name;
        EXPECT_EQ(CaptionOf(control), QString::fromUtf8(row.Caption)) << row.Name;
    }
}

TEST_F(PotWindowTest, ControlsAreOfTheirKinds) {
    // The five front-panel buttons are 1575 × 375 twips.
    for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5"}) {
        const auto* button = Find<pot::MouseButton>(name);
        ASSERT_NE(button, nullptr) << name;
        // 105 × 25 pixels is 1575 × 375 twips at 15 twips a pixel.
        EXPECT_EQ(button->size(), QSize(105, 25)) << name;
    }
    // Command6 is checked for its kind only, not for its size.
    EXPECT_NE(Find<pot::MouseButton>("Command6"), nullptr);
    // Lamps from the front panel, the level column and the inside state all share the LampLabel
    // kind.
    for (const char* name : {"Boil", "KeepWarm", "LockIndicator", "WaterLevelIndicator0",
                             "Check_TopOpen", "Check_WaterLevel4", "Label_WaterSupply"}) {
        EXPECT_NE(Find<pot::LampLabel>(name), nullptr) << name;
    }
    EXPECT_NE(Find<pot::ClickSlider>("Slider1"), nullptr);
    EXPECT_NE(Find<pot::ClickSlider>("Slider2"), nullptr);
    EXPECT_NE(Find<QCheckBox>("WaterSupply"), nullptr);
    EXPECT_NE(Find<QRadioButton>("Option1"), nullptr);
    EXPECT_NE(Find<QRadioButton>("Option2"), nullptr);
}

TEST_F(PotWindowTest, WindowIsFixedAtItsClientAreaWithTheCloseBoxOnly) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Brimora(H8-3069F)"));
    // Size, minimum and maximum are all equal, so the window cannot be resized.
    EXPECT_EQ(window.size(), QSize(845, 398));
    EXPECT_EQ(window.minimumSize(), QSize(845, 398));
    EXPECT_EQ(window.maximumSize(), QSize(845, 398));
    const Qt::WindowFlags flags = window.windowFlags();
    // Of the title-bar buttons, only close is offered.
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(window.windowIcon().isNull());
}

TEST_F(PotWindowTest, FramesBarAndPictureStandAtTheirRectangles) {
    const struct {
        const char* Name;
        QRect Place;
    } places[] = {
        {"Frame2", QRect(0, 0, 593, 201)},     {"Frame4", QRect(0, 208, 593, 161)},
        {"Frame1", QRect(600, 0, 241, 369)},   {"StatusBar1", QRect(0, 373, 845, 25)},
        {"WaterLevel", QRect(8, 64, 17, 297)}, {"Picture1", QRect(32, 64, 201, 297)},
    };
    // Each geometry is in its parent's coordinates.
    for (const auto& row : places) {
        const QWidget* control = Find(row.Name);
        ASSERT_NE(control, nullptr) << row.Name;
        EXPECT_EQ(control->geometry(), row.Place) << row.Name;
    }
    // WaterLevel is a vertical progress bar, and the picture is anchored at its top left.
    EXPECT_EQ(Find<QProgressBar>("WaterLevel")->orientation(), Qt::Vertical);
    EXPECT_EQ(Find<QLabel>("Picture1")->alignment(), Qt::AlignLeft | Qt::AlignTop);
}

// The four level bars are a column, 0 at the bottom, each 255 × 255 twips.
TEST_F(PotWindowTest, LevelBarsStandInAColumnFromTheBottom) {
    // Starting at INT_MAX lets the first bar pass; each next bar must stand strictly higher, so
    // indicator 0 is lowest.
    int previousTop = INT_MAX;
    for (const char* name : {"WaterLevelIndicator0", "WaterLevelIndicator1", "WaterLevelIndicator2",
                             "WaterLevelIndicator3"}) {
        const QWidget* bar = Find(name);
        ASSERT_NE(bar, nullptr);
        // 17 × 17 pixels is 255 × 255 twips at 15 twips a pixel.
        EXPECT_EQ(bar->size(), QSize(17, 17)) << name;
        EXPECT_LT(bar->y(), previousTop) << name;
        previousTop = bar->y();
    }
}

TEST_F(PotWindowTest, DisplayTextsUseTheDisplayFaceThroughItsStandIn) {
    const struct {
        const char* Name;
        double PointSize;
    } texts[] = {{"Temperature", 36}, {"Label1", 20.25}, {"Label3", 20.25}};
    for (const auto& row : texts) {
        const QWidget* label = Find(row.Name);
        ASSERT_NE(label, nullptr);
        // The requested family stays on the font, while QFontInfo reports the face actually
        // matched, which must be IPAPGothic.
        EXPECT_EQ(label->font().family(), QStringLiteral("ＭＳ Ｐゴシック")) << row.Name;
        // Point sizes are exact: 36 for the display and 20.25 for its two labels.
        EXPECT_EQ(label->font().pointSizeF(), row.PointSize) << row.Name;
        EXPECT_EQ(QFontInfo(label->font()).family(), QStringLiteral("IPAPGothic")) << row.Name;
    }
    // Only the horizontal part of the alignment is compared.
    EXPECT_EQ(Find<QLabel>("Temperature")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The front buttons use the window's font unchanged.
    EXPECT_EQ(Find("Command1")->font(), window.font());
}

// The longest text each read-out shows in use: the level of the run-off above capacity
// (at most about 150 g over, 30.33 cm), a long run at the fastest speed, the temperature at the
// A/D converter's limit (1023.98 K) and below 0 ℃ with its sign, and a full pot at the boil.
TEST_F(PotWindowTest, ReadOutsShowTheirLongestTextsWhole) {
    const struct {
        const char* Name;
        const char* Text;
    } longest[] = {
        {"Label_WaterQuantity", " 30.33 cm"},      {"Label_LastTime", " 9999999 秒"},
        {"Label_Temperature", " 750.8 ℃"},         {"Label_Temperature", "-272.6 ℃"},
        {"Label_HeatQuantity", " 5100000.00 cal"},
    };
    for (const auto& row : longest) {
        const auto* readOut = Find<QLabel>(row.Name);
        ASSERT_NE(readOut, nullptr);
        // Only the horizontal advance is measured against TextRoom, so a text that fits in width
        // passes whatever its height. The temperature read-out is checked with both a positive and
        // a negative text.
        EXPECT_LE(QFontMetrics(readOut->font()).horizontalAdvance(QString::fromUtf8(row.Text)),
                  TextRoom(readOut))
            << row.Text;
    }
}

} // namespace
