/*
 * Checks RunPinmira, the program's start and run path, against a fake bridge. When connecting or
 * mapping is refused, it must show a message box, end with StartRefusedExitCode and never show
 * Form1. When the start succeeds, it runs the window until the window closes. WhenShown hooks are
 * registered before each run because RunPinmira blocks until its box or window is dealt with.
 */
#include "panel/app/Pinmira.h"
#include "tests/panel/WhenShown.h"
#include "tests/support/FakeDeviceBridge.h"

#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using panel_test::FindActiveModal;
using panel_test::FindShownWindow;
using panel_test::WhenShown;
using testing_support::FakeDeviceBridge;

struct Refusal {
    const char* Name;
    bool FailConnect;
    // The MapRegister call that the fake refuses; with 3, the first two mappings succeed.
    int FailMapRegisterAt;
    // How many mappings the fake should hold when the run ends.
    std::size_t MappedBefore;
};

class RefusedStart : public ::testing::TestWithParam<Refusal> {};

// The box is read and then accepted as a user would; the program then ends with its code.
TEST_P(RefusedStart, ShowsAMessageBoxAndEndsNonZero) {
    const Refusal& refusal = GetParam();
    FakeDeviceBridge bridge;
    bridge.FailConnect = refusal.FailConnect;
    bridge.FailMapRegisterAt = refusal.FailMapRegisterAt;
    QString boxText;
    WhenShown(FindActiveModal, [&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        boxText = box->text();
        box->accept();
    });

    EXPECT_EQ(panel::RunPinmira(bridge), panel::StartRefusedExitCode);

    EXPECT_TRUE(boxText.contains("could not start")) << boxText.toStdString();
    EXPECT_EQ(bridge.Mappings.size(), refusal.MappedBefore);
    // Disconnect is still the last call, even when Connect itself was refused.
    EXPECT_EQ(bridge.Calls.back(), "Disconnect");
    EXPECT_EQ(FindShownWindow("Form1"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Pinmira, RefusedStart,
                         ::testing::Values(Refusal{"Connect", true, 0, 0},
                                           Refusal{"ThirdMapRegister", false, 3, 2}),
                         [](const auto& info) { return info.param.Name; });

TEST(PinmiraStart, RunsTheLoadedWindowUntilItCloses) {
    FakeDeviceBridge bridge;
    QString label3;
    // Waits for the loaded Form1, reads Label3 and closes the window; that close is what lets
    // RunPinmira return 0.
    WhenShown([] { return FindShownWindow("Form1"); },
              [&](QWidget& window) {
                  label3 = window.findChild<QLabel*>("Label3")->text();
                  window.close();
              });

    EXPECT_EQ(panel::RunPinmira(bridge), 0);

    EXPECT_EQ(label3, "FF");
    EXPECT_EQ(bridge.Mappings.size(), 5u);
    // Connect, then the five mappings, then one Disconnect on close; the exact list shows nothing
    // else reached the bridge.
    const std::vector<std::string> calls = {"Connect",     "MapRegister", "MapRegister",
                                            "MapRegister", "MapRegister", "MapRegister",
                                            "Disconnect"};
    EXPECT_EQ(bridge.Calls, calls);
}

} // namespace
