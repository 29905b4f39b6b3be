// The window's load and close, and the start-up with its one failure path.
#include "PotWindowFixture.h"

#include "pot/app/Vessora.h"
#include "pot/core/PotTexts.h"
#include "pot/ui/pictures/PotPictures.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>

#include <functional>

namespace {

// Passes the length explicitly, so the view need not end in a null character.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Checks what the window shows right after the fixture's Load and show, before any kernel write or
// timer tick: the status bar is empty, every listed lamp is unlit, the readouts show a reset pot,
// and the level bar is empty on a range of 0 to 3000.
TEST_F(PotWindowTest, ShowsTheResetPotRightAfterTheLoad) {
    EXPECT_TRUE(Find<QStatusBar>("StatusBar1")->currentMessage().isEmpty());
    for (const char* name :
         {"Check_TopOpen", "Check_SupplyOut", "Label_WaterSupply", "Check_HeaterOn", "Check_Lock",
          "Check_HeaterPowerSupply", "Check_WaterLevel0", "Check_WaterLevel1", "Check_WaterLevel2",
          "Check_WaterLevel3", "Check_WaterLevel4"}) {
        // LookShown also checks the colours that go with the frame it finds, so a failure may be
        // raised inside it; the streamed name tells which lamp failed.
        EXPECT_EQ(LookShown(Find<QLabel>(name)), pot::LampLook::Unlit) << name;
    }
    EXPECT_EQ(Find<QLabel>("Label_WaterQuantity")->text(), QStringLiteral(" 0 cm"));
    EXPECT_EQ(Find<QLabel>("Label_LastTime")->text(), QStringLiteral(" 0 秒"));
    EXPECT_EQ(Find<QLabel>("Label_Temperature")->text(), QStringLiteral(" 20.5 ℃"));
    EXPECT_EQ(Find<QLabel>("Label_HeatQuantity")->text(), QStringLiteral(" 24020.7 cal"));
    const auto* bar = Find<QProgressBar>("WaterLevel");
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 3000);
    EXPECT_EQ(bar->value(), 0);
    const QImage picture = Find<QLabel>("Picture1")->pixmap().toImage();
    // The expected picture is converted to the shown image's format, so the two are compared in
    // one format and the pixels decide the result.
    EXPECT_EQ(picture, pot::DrawPotPicture(1).convertToFormat(picture.format()));
    EXPECT_TRUE(Find<QRadioButton>("Option1")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("Option2")->isChecked());
    EXPECT_TRUE(Find("WaterSupply")->isHidden());
    EXPECT_TRUE(Find("Warning")->isHidden());
    for (const char* name : {"Command_openPot", "Command_closePot", "HighIndicator", "EcoIndicator",
                             "MilkIndicator"}) {
        EXPECT_TRUE(Find(name)->isVisible()) << name;
    }
    EXPECT_EQ(Find<QLabel>("Temperature")->text(), QStringLiteral("-888"));
    const auto* timer = window.findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    // The timer already exists after the load, with a 200 ms interval, but it is not running.
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(timer->interval(), 200);
}

// The front panel keeps the look of a new window until the kernel writes its registers.
TEST_F(PotWindowTest, FrontPanelKeepsItsCreatedLookUntilTheKernelWrites) {
    for (const char* name :
         {"Boil", "KeepWarm", "LockIndicator", "WaterLevelIndicator0", "WaterLevelIndicator3"}) {
        // These lamps keep the framed button colours of a new control, unlike the lamps in the
        // load test that read Unlit.
        EXPECT_EQ(LookShown(Find<QLabel>(name)), pot::LampLook::Created) << name;
    }
    for (const char* name : {"Command1", "Command5", "Command6"}) {
        EXPECT_FALSE(Find(name)->font().bold()) << name;
        EXPECT_FALSE(Find(name)->font().italic()) << name;
    }
    // After one kernel write to this register, the lamps show readable looks: with this value Boil
    // reads Lit and KeepWarm reads Unlit.
    bridge.KernelWrite(0xFFFFD3, 0x40);
    EXPECT_EQ(LookShown(Find<QLabel>("Boil")), pot::LampLook::Lit);
    EXPECT_EQ(LookShown(Find<QLabel>("KeepWarm")), pot::LampLook::Unlit);
}

TEST_F(PotWindowTest, ClosingTheWindowDisconnectsOnce) {
    window.close();
    // Closing the window disconnects the bridge exactly once; a second disconnect would raise the
    // count to 2.
    EXPECT_EQ(bridge.DisconnectCount, 1);
}

// Runs check on the modal box once it is open, then closes it with its OK button.
void WhenTheBoxOpens(std::function<void(QMessageBox&)> check) {
    // The zero-delay shot runs only once the event loop turns, which is meant to be inside the
    // box's modal loop. If no modal box is active at that point, the test fails and the
    // application loop is ended, so the test does not hang.
    QTimer::singleShot(0, [check] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box";
            QApplication::exit();
            return;
        }
        check(*box);
        // Clicking OK ends the modal box and lets RunVessora go on to its failure path.
        box->button(QMessageBox::Ok)->click();
    });
}

// One way the start can be refused, set on the fake bridge through FailConnect or
// FailMapRegisterAt. Mapped is how many mappings the bridge should hold at the end, and Name
// labels the test instance.
struct RefusedStart {
    const char* Name;
    bool FailConnect;
    int FailMapRegisterAt;
    std::size_t Mapped;
};

class RefusedStartTest : public ::testing::TestWithParam<RefusedStart> {};

TEST_P(RefusedStartTest, ShowsTheBoxDisconnectsOnceAndNeverShowsTheWindow) {
    testing_support::FakeDeviceBridge bridge;
    bridge.FailConnect = GetParam().FailConnect;
    bridge.FailMapRegisterAt = GetParam().FailMapRegisterAt;
    // This flag shows that the callback actually ran; without it, a missing box would leave every
    // expectation inside the callback unchecked.
    bool checked = false;
    WhenTheBoxOpens([&](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Brimora(H8-3069F)"));
        EXPECT_EQ(box.text(), Text(pot::MsgConnectionRefused) + QStringLiteral("\r\n") +
                                  Text(pot::MsgRestartAdvice));
        EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
        // Neither line wraps: each stands whole on a line of its own.
        const QLabel* label = nullptr;
        for (const QLabel* child : box.findChildren<QLabel*>()) {
            // Keeps the last child label whose text equals the whole message, so the width checks
            // measure the label that shows it.
            label = child->text() == box.text() ? child : label;
        }
        ASSERT_NE(label, nullptr);
        for (std::string_view line : {pot::MsgConnectionRefused, pot::MsgRestartAdvice}) {
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(Text(line)), TextRoom(label))
                << line;
        }
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        // The main window, Form1, must not be visible while the refusal box is open.
        for (const QWidget* top : QApplication::topLevelWidgets()) {
            EXPECT_FALSE(top->objectName() == QStringLiteral("Form1") && top->isVisible());
        }
        // No disconnect has happened while the box waits; the single disconnect checked after the
        // run comes only after OK.
        EXPECT_EQ(bridge.DisconnectCount, 0);
        checked = true;
    });

    EXPECT_NE(pot::RunVessora(bridge), 0);

    EXPECT_TRUE(checked);
    EXPECT_EQ(bridge.DisconnectCount, 1);
    // Mappings made before the refusal stay recorded: none when the connect fails, and seven when
    // the eighth mapping is refused.
    EXPECT_EQ(bridge.Mappings.size(), GetParam().Mapped);
}

INSTANTIATE_TEST_SUITE_P(Vessora, RefusedStartTest,
                         ::testing::Values(RefusedStart{"ConnectRefused", true, 0, 0},
                                           RefusedStart{"EighthMappingRefused", false, 8, 7}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Vessora, ShowsTheWindowAndEndsWhenItCloses) {
    testing_support::FakeDeviceBridge bridge;
    bool shown = false;
    // Closing a visible Form1 is what lets RunVessora return. If Form1 is not found, the loop is
    // ended so that the test fails on shown instead of hanging.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QStringLiteral("Form1") && top->isVisible()) {
                shown = true;
                top->close();
            }
        }
        if (!shown) {
            QApplication::exit();
        }
    });

    EXPECT_EQ(pot::RunVessora(bridge), 0);

    EXPECT_TRUE(shown);
    // A full start records fourteen mappings, against the seven that exist before the eighth is
    // refused.
    EXPECT_EQ(bridge.Mappings.size(), 14u);
    EXPECT_EQ(bridge.DisconnectCount, 1);
}

} // namespace
