// Widget, timer and bridge events reach the pot, and the window shows what follows.
#include "PotWindowFixture.h"

#include "pot/core/PotTexts.h"
#include "pot/ui/ClickSlider.h"
#include "pot/ui/pictures/PotPictures.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <array>
#include <string>
#include <tuple>

namespace {

// Addresses and vector as the fake bridge's kernel reads, writes and records them.
constexpr int ButtonPort = 0xFFFFDA;
constexpr int ActuatorPort = 0xFFFFD9;
constexpr int ButtonVector = 13;

QString Text(std::string_view text) {
    // The size is passed because a string_view need not end in a NUL; the pot's texts are UTF-8.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A right click latches Command3 (bold), a second one frees it through italic.
TEST_F(PotWindowTest, RightClicksLatchAndReleaseAButton) {
    bridge.StartKernel();
    QWidget* command3 = Find("Command3");

    QTest::mousePress(command3, Qt::RightButton);
    EXPECT_TRUE(command3->font().bold());
    // 0x7B is the idle 0x7F with 0x04 cleared; the latch keeps it cleared after the release.
    EXPECT_EQ(pot.Board.ButtonBits, 0x7B);
    QTest::mouseRelease(command3, Qt::RightButton);
    EXPECT_TRUE(command3->font().bold());
    EXPECT_EQ(bridge.KernelRead(ButtonPort), 0x7B);
    EXPECT_EQ(bridge.Interrupts, std::vector<bridge::InterruptVector>{ButtonVector});

    // The second right press marks the release in italic but keeps the bit cleared until the
    // button comes up.
    QTest::mousePress(command3, Qt::RightButton);
    EXPECT_FALSE(command3->font().bold());
    EXPECT_TRUE(command3->font().italic());
    EXPECT_EQ(pot.Board.ButtonBits, 0x7B);
    QTest::mouseRelease(command3, Qt::RightButton);
    EXPECT_FALSE(command3->font().bold());
    EXPECT_FALSE(command3->font().italic());
    // After that release the port reads idle again, and the two clicks have requested two
    // interrupts in all.
    EXPECT_EQ(bridge.KernelRead(ButtonPort), 0x7F);
    EXPECT_EQ(bridge.Interrupts.size(), 2u);
}

TEST_F(PotWindowTest, LeftClickRequestsTwoInterruptsWhileTheKernelRuns) {
    bridge.StartKernel();
    QWidget* command3 = Find("Command3");

    // The press clears the button's bit and the release sets it again, each requesting one
    // interrupt; the board's interrupt flags keep 0x02 set.
    QTest::mousePress(command3, Qt::LeftButton);
    EXPECT_EQ(bridge.KernelRead(ButtonPort), 0x7B);
    QTest::mouseRelease(command3, Qt::LeftButton);

    EXPECT_EQ(bridge.KernelRead(ButtonPort), 0x7F);
    EXPECT_EQ(bridge.Interrupts,
              (std::vector<bridge::InterruptVector>{ButtonVector, ButtonVector}));
    EXPECT_EQ(pot.Board.InterruptFlags & 0x02, 0x02);
}

TEST_F(PotWindowTest, ClickWhileTheKernelIsStoppedShowsTheNoticeOnTheStatusLine) {
    // With the kernel stopped, a click requests no interrupt and the status bar shows the
    // kernel-not-running text instead.
    QTest::mouseClick(Find("Command1"), Qt::MiddleButton);

    EXPECT_TRUE(bridge.Interrupts.empty());
    EXPECT_EQ(Find<QStatusBar>("StatusBar1")->currentMessage(), Text(pot::MsgKernelNotRunning));
}

// Space or enter on a panel button is no press.
TEST_F(PotWindowTest, KeyboardDoesNothingToTheMouseButtons) {
    QWidget* command2 = Find("Command2");
    // With no focus, the buttons take no key events, so the bits stay at the idle 0x7F and no
    // status text appears.
    EXPECT_EQ(command2->focusPolicy(), Qt::NoFocus);

    QTest::keyClick(command2, Qt::Key_Space);
    QTest::keyClick(command2, Qt::Key_Return);

    EXPECT_EQ(pot.Board.ButtonBits, 0x7F);
    EXPECT_TRUE(Find<QStatusBar>("StatusBar1")->currentMessage().isEmpty());
}

TEST_F(PotWindowTest, HeaterFailureButtonFailsTheHeaterWhileHeld) {
    QWidget* command6 = Find("Command6");
    // Command6 acts on press and on release, not on a completed click: the heater is failed only
    // while the button is down.
    QTest::mousePress(command6, Qt::LeftButton);
    EXPECT_FALSE(pot.State.HeaterIntact);
    QTest::mouseRelease(command6, Qt::LeftButton);
    EXPECT_TRUE(pot.State.HeaterIntact);
}

TEST_F(PotWindowTest, KernelLockHidesBothLidButtons) {
    bridge.StartKernel();

    // A write of 0x02 to the actuator port hides both lid buttons and lights the lock lamp; a
    // write of 0 shows them again.
    bridge.KernelWrite(ActuatorPort, 0x02);

    EXPECT_TRUE(Find("Command_openPot")->isHidden());
    EXPECT_TRUE(Find("Command_closePot")->isHidden());
    EXPECT_EQ(LookShown(Find<QLabel>("Check_Lock")), pot::LampLook::Lit);

    bridge.KernelWrite(ActuatorPort, 0x00);
    EXPECT_FALSE(Find("Command_openPot")->isHidden());
}

TEST_F(PotWindowTest, KernelWarningShowsTheLabel) {
    // Writing 0x10 shows the Warning label and beeps once; writing 0 hides it again.
    bridge.KernelWrite(ActuatorPort, 0x10);
    EXPECT_FALSE(Find("Warning")->isHidden());
    EXPECT_EQ(pot.Window.Beeps, 1);
    bridge.KernelWrite(ActuatorPort, 0x00);
    EXPECT_TRUE(Find("Warning")->isHidden());
}

TEST_F(PotWindowTest, AdcReadShowsTheSampleOnTheFrontDisplay) {
    // Reading the converter's port returns the sample and updates the front temperature display
    // with it.
    EXPECT_EQ(bridge.KernelRead(0xFFFFE8), 0x8C);
    EXPECT_EQ(Find<QLabel>("Temperature")->text(), QStringLiteral(" 20"));
}

// A point on a slider's groove, which runs along its top while the ticks are below.
QPoint OnGroove(const QWidget* slider, int x) {
    // Taking the smaller of 8 and half the height keeps the point inside a slider shorter than 16
    // pixels.
    constexpr int GrooveMiddle = 8;
    return QPoint(x, std::min(GrooveMiddle, slider->height() / 2));
}

// A slider set by the program runs nothing; a click with the mouse runs its handler.
TEST_F(PotWindowTest, SlidersRunTheirHandlersOnMouseClicksOnly) {
    auto* slider1 = Find<pot::ClickSlider>("Slider1");
    auto* timer = window.findChild<QTimer*>(QStringLiteral("Timer1"));
    EXPECT_EQ(slider1->value(), 3);

    // setValue from code leaves the speed at 1.0 and the tick at 200 ms, so no handler ran.
    slider1->setValue(6);
    EXPECT_EQ(pot.Board.TimeRate, 1.0);
    EXPECT_EQ(timer->interval(), 200);

    slider1->setValue(3);
    // A left click near the right end steps the handle one place, from 3 to 4. The handler then
    // sets speed 2 (table entry 4) and the 100 ms tick.
    QTest::mouseClick(slider1, Qt::LeftButton, {}, OnGroove(slider1, slider1->width() - 2));
    EXPECT_EQ(slider1->value(), 4);
    EXPECT_EQ(pot.Board.TimeRate, 2.0);
    EXPECT_EQ(timer->interval(), 100);

    auto* slider2 = Find<pot::ClickSlider>("Slider2");
    // On the evaporation slider, a left click near the left end steps it from 3 to 2, giving 0.95.
    QTest::mouseClick(slider2, Qt::LeftButton, {}, OnGroove(slider2, 2));
    EXPECT_EQ(slider2->value(), 2);
    EXPECT_EQ(pot.State.EvaporationRate, 0.95);
}

// A drag applies each position as the handle reaches it; a render in the middle of the drag,
// as a tick makes it, leaves the handle where the user has it.
TEST_F(PotWindowTest, DraggedSliderAppliesEachPositionItReaches) {
    auto* slider1 = Find<pot::ClickSlider>("Slider1");
    const QPoint handle = OnGroove(slider1, slider1->width() / 2);

    // Pressed at the middle of the groove, on the handle at 3. The handle follows the mouse to
    // either end: 6 gives speed 100, and 0 gives 0.01.
    QTest::mousePress(slider1, Qt::LeftButton, {}, handle);
    QTest::mouseMove(slider1, OnGroove(slider1, slider1->width() - 2));
    // Render stands in for a timer tick in the middle of the drag; the handle must keep the
    // dragged position.
    window.Render();
    EXPECT_EQ(slider1->value(), 6);
    EXPECT_EQ(pot.Board.TimeRate, 100.0);
    QTest::mouseMove(slider1, OnGroove(slider1, 2));
    window.Render();
    EXPECT_EQ(slider1->value(), 0);
    EXPECT_EQ(pot.Board.TimeRate, 0.01);
    QTest::mouseMove(slider1, OnGroove(slider1, slider1->width() - 2));
    // Released at the right end, the slider keeps the last position reached, 6.
    QTest::mouseRelease(slider1, Qt::LeftButton, {}, OnGroove(slider1, slider1->width() - 2));

    EXPECT_EQ(slider1->value(), 6);
    EXPECT_EQ(pot.Board.TimeRate, 100.0);
}

// What the pot uses at each slider position, 0 at the left end.
constexpr std::array<double, 7> SpeedTable = {0.01, 0.1, 0.5, 1, 2, 10, 100};
constexpr std::array<double, 7> EvaporationTable = {0.8, 0.9, 0.95, 1.0, 1.05, 1.1, 1.15};
// Both sliders start at 3, where speed and factor are both 1.0.
constexpr int LoadedPosition = 3;

enum class SliderEnd { Left, Right };
using SliderPress = std::tuple<const char*, Qt::MouseButton, SliderEnd>;

class SliderPressTest : public PotWindowTest, public ::testing::WithParamInterface<SliderPress> {
protected:
    // The slider shows the position that the pot uses; once the slider has moved, the speed
    // slider's handler has also set the 100 ms tick.
    void ExpectThePotUsesThePositionShown(const QSlider* slider) {
        const int shown = slider->value();
        if (slider->objectName() == QStringLiteral("Slider1")) {
            EXPECT_EQ(pot.Board.TimeRate, SpeedTable.at(static_cast<std::size_t>(shown)));
            // At the loaded position the handler need not have run, so the tick is checked only
            // once the slider has moved.
            if (shown != LoadedPosition) {
                EXPECT_EQ(window.findChild<QTimer*>(QStringLiteral("Timer1"))->interval(), 100);
            }
        } else {
            EXPECT_EQ(pot.State.EvaporationRate,
                      EvaporationTable.at(static_cast<std::size_t>(shown)));
        }
    }
};

// Whatever button presses it, a slider never shows a position that the pot does not use:
// neither while the button is down nor after its release.
TEST_P(SliderPressTest, PotUsesThePositionTheSliderShows) {
    const auto [name, button, end] = GetParam();
    auto* slider = Find<pot::ClickSlider>(name);
    ASSERT_NE(slider, nullptr);
    // Two pixels in from either end, on the groove.
    const QPoint point = OnGroove(slider, end == SliderEnd::Left ? 2 : slider->width() - 2);

    QTest::mousePress(slider, button, {}, point);
    ExpectThePotUsesThePositionShown(slider);
    QTest::mouseRelease(slider, button, {}, point);
    ExpectThePotUsesThePositionShown(slider);
    // The style steps the handle towards a left press and jumps it to a middle one.
    if (button != Qt::RightButton) {
        // Right presses are checked only for agreement between slider and pot, not for movement.
        EXPECT_NE(slider->value(), LoadedPosition);
    }
}

std::string SliderPressName(const ::testing::TestParamInfo<SliderPress>& info) {
    const auto [name, button, end] = info.param;
    const char* buttonName = button == Qt::LeftButton     ? "Left"
                             : button == Qt::MiddleButton ? "Middle"
                                                          : "Right";
    // For example, Slider1 with the left button at the left end is named Slider1LeftAtLeftEnd.
    return std::string(name) + buttonName + (end == SliderEnd::Left ? "AtLeftEnd" : "AtRightEnd");
}

// Two sliders × three buttons × two ends make twelve cases.
INSTANTIATE_TEST_SUITE_P(PotWindow, SliderPressTest,
                         ::testing::Combine(::testing::Values("Slider1", "Slider2"),
                                            ::testing::Values(Qt::LeftButton, Qt::MiddleButton,
                                                              Qt::RightButton),
                                            ::testing::Values(SliderEnd::Left, SliderEnd::Right)),
                         SliderPressName);

TEST_F(PotWindowTest, TimerTicksAdvanceThePotWhileTheKernelRuns) {
    auto* timer = window.findChild<QTimer*>(QStringLiteral("Timer1"));
    // The spy waits for a real timeout, giving up after the shared limit.
    QSignalSpy ticks(timer, &QTimer::timeout);

    bridge.StartKernel();
    // Starting the kernel starts the timer, and stopping it stops the timer.
    ASSERT_TRUE(timer->isActive());
    ASSERT_TRUE(ticks.wait(testing_support::kGiveUpAfterMilliseconds));

    EXPECT_GT(pot.State.LastTime, 0.0);
    // After the tick, the label shows the core's LastTime text.
    EXPECT_EQ(Find<QLabel>("Label_LastTime")->text(),
              QString::fromStdString(pot.Window.Label_LastTime));
    bridge.StopKernel();
    EXPECT_FALSE(timer->isActive());
}

TEST_F(PotWindowTest, OptionClickSwitchesTheLiquidOfAnEmptyPot) {
    QTest::mouseClick(Find("Option2"), Qt::LeftButton);
    // While the pot is empty, Option2 selects 0.93 and Option1 selects 1.0.
    EXPECT_EQ(pot.State.SpecificHeat, 0.93);
    EXPECT_TRUE(Find<QRadioButton>("Option2")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("Option1")->isChecked());

    QTest::mouseClick(Find("Option1"), Qt::LeftButton);
    EXPECT_EQ(pot.State.SpecificHeat, 1.0);
    EXPECT_TRUE(Find<QRadioButton>("Option1")->isChecked());
}

// The pot refuses the switch and puts the choice back; the options show that.
TEST_F(PotWindowTest, OptionClickWithLiquidInThePotIsPutBack) {
    // Any liquid in the pot makes the pot refuse the switch.
    pot.State.WaterQuantity = 100;

    QTest::mouseClick(Find("Option2"), Qt::LeftButton);

    // The radio buttons go back to water, the specific heat stays 1.0, and the status bar shows
    // the not-empty text.
    EXPECT_TRUE(Find<QRadioButton>("Option1")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("Option2")->isChecked());
    EXPECT_EQ(pot.State.SpecificHeat, 1.0);
    EXPECT_EQ(Find<QStatusBar>("StatusBar1")->currentMessage(), Text(pot::MsgLiquidNotEmpty));
}

TEST_F(PotWindowTest, LidButtonsAndWaterSupplyFillThePot) {
    // Opening the lid shows the supply checkbox and lights the lid lamp.
    QTest::mouseClick(Find("Command_openPot"), Qt::LeftButton);
    auto* supply = Find<QCheckBox>("WaterSupply");
    ASSERT_FALSE(supply->isHidden());
    EXPECT_EQ(LookShown(Find<QLabel>("Check_TopOpen")), pot::LampLook::Lit);

    // Clicked at x 8, on the box itself rather than on its text.
    QTest::mouseClick(supply, Qt::LeftButton, {}, QPoint(8, supply->height() / 2)); // on the box
    EXPECT_TRUE(pot.State.WaterSupplyOn);
    EXPECT_EQ(LookShown(Find<QLabel>("Label_WaterSupply")), pot::LampLook::Lit);

    QTest::mouseClick(Find("Command_closePot"), Qt::LeftButton);
    // Closing the lid while filling hides the checkbox and stops the supply, but leaves the box
    // checked. The status bar explains the stop.
    EXPECT_TRUE(supply->isHidden());
    EXPECT_TRUE(supply->isChecked());
    EXPECT_FALSE(pot.State.WaterSupplyOn);
    EXPECT_EQ(Find<QStatusBar>("StatusBar1")->currentMessage(),
              Text(pot::MsgTopClosedWhileFilling));
}

TEST_F(PotWindowTest, ResetButtonResetsTheInsideState) {
    // A nonzero time, so the reset's zero can be seen.
    pot.State.LastTime = 12;
    QTest::mouseClick(Find("Command7"), Qt::LeftButton);
    EXPECT_EQ(pot.State.LastTime, 0.0);
    EXPECT_EQ(Find<QLabel>("Label_LastTime")->text(), QStringLiteral(" 0 秒"));
}

// Each of the seven pictures is shown at its own size, 200 × 300.
TEST_F(PotWindowTest, ShowsEachPictureTheCoreLoads) {
    auto* picture1 = Find<QLabel>("Picture1");
    for (std::int16_t appearance = 1; appearance <= 7; ++appearance) {
        pot.Window.Picture = appearance;
        // PictureLoads goes up with Picture, as when the core loads a picture, before the window
        // renders.
        ++pot.Window.PictureLoads;
        window.Render();
        const QImage shown = picture1->pixmap().toImage();
        EXPECT_EQ(shown.size(), QSize(200, 300)) << appearance;
        // The expected image is converted to the shown format, so only pixels are compared.
        EXPECT_EQ(shown, pot::DrawPotPicture(appearance).convertToFormat(shown.format()))
            << appearance;
    }
}

} // namespace
