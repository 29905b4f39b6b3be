// The panel over the real socket: a private relay, the window on a RelayBridge (offscreen),
// and the kernel played by the kernel client on a thread of its own while the event loop
// serves the bridge.

#include "bridge/RelayBridge.h"
#include "panel/app/Pinmira.h"
#include "panel/core/PortPanel.h"
#include "panel/ui/Form1.h"
#include "relay/KernelClient.h"
#include "testkit/QtEventLoop.h"
#include "testkit/RelayProcess.h"
#include "tests/panel/LedBitmapFolder.h"
#include "tests/panel/WhenShown.h"
#include "tests/support/ReadOnceServed.h"
#include "tests/support/TieToTest.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using panel_test::LedBitmapFolder;
using testing_support::ReadOnceServed;
using testing_support::ServeUntil;
using testing_support::ServeWhile;

// Literal addresses, not PanelRegister, because the kernel client talks to the relay over the
// socket. They equal the first, third and fifth mappings that PortPanelTest expects.
constexpr bridge::RegisterAddress H8P2DDR = 0xFEE001;
constexpr bridge::RegisterAddress H8P2DR = 0xFFFFD1;
constexpr bridge::RegisterAddress H8P4DR = 0xFFFFD3;

class PinmiraOverRelay : public ::testing::Test {
protected:
    // The window's first paint holds the event loop that answers the relay's reads.
    void SetUp() override {
        // Load connects and maps through the real relay bridge, so it needs the relay member to be
        // listening already.
        window.Load();
        window.show();
        ASSERT_TRUE(
            QTest::qWaitForWindowExposed(&window, testing_support::kGiveUpAfterMilliseconds));
    }

    std::uint8_t Read(bridge::RegisterAddress address) {
        // Runs the kernel client's read while the Qt event loop keeps serving, so the bridge in
        // this thread can answer it. Returns the byte the kernel received.
        return ServeWhile([&] { return kernel.Read(address); });
    }
    QString Text(const char* label) const {
        return window.findChild<QLabel*>(QString::fromLatin1(label))->text();
    }
    QPixmap Picture(const char* image) const {
        return window.findChild<QLabel*>(QString::fromLatin1(image))->pixmap();
    }

    // Declared first, so the relay is up before the bridge and window use it, and is torn down
    // after them.
    testing_support::RelayProcess relay;
    // Built before the window, so the window loads its LED files from this folder.
    LedBitmapFolder folder{LedBitmapFolder::Contents::LedBitmaps};
    bridge::RelayBridge bridge{"pinmira"};
    panel::PortPanel panel{bridge};
    panel::Form1 window{panel, bridge};
    relay::KernelClient kernel;
};

TEST_F(PinmiraOverRelay, DeliversAClickedButtonOnceOnPort2) {
    // Before any click, a read of port 2 returns the idle code.
    EXPECT_EQ(Read(H8P2DR), 0xFF);

    QTest::mouseClick(window.findChild<QPushButton*>("cmdStart"), Qt::LeftButton);
    EXPECT_EQ(Text("Label3"), "EF");
    EXPECT_EQ(Read(H8P2DR), 0xEF);
    EXPECT_EQ(Text("Label3"), "FF");
    EXPECT_EQ(Read(H8P2DR), 0xFF);
}

TEST_F(PinmiraOverRelay, ShowsPort4AndLightsBothLeds) {
    // The write reaches the window asynchronously. ServeUntil keeps the loop running until the
    // label changes and returns false if it gives up, which stops the test.
    ServeWhile([&] { kernel.Write(H8P4DR, 0xC0); });
    ASSERT_TRUE(ServeUntil([&] { return Text("Label5") == "C0"; }));
    EXPECT_EQ(panel.Window.Image1.File, "LED_ON.bmp");
    EXPECT_EQ(panel.Window.Image2.File, "LED_ON.bmp");
    EXPECT_TRUE(panel_test::Shows(Picture("Image1"), panel_test::LedOnPicture));
    EXPECT_TRUE(panel_test::Shows(Picture("Image2"), panel_test::LedOnPicture));
    // A read of H8P4DR answers 0 whatever was written, just as on the fake bridge.
    EXPECT_EQ(Read(H8P4DR), 0);
}

TEST_F(PinmiraOverRelay, KernelStopAndStartChangeNothing) {
    ServeWhile([&] {
        kernel.Start();
        kernel.Write(H8P2DDR, 0x0A);
    });
    ASSERT_TRUE(ServeUntil([&] { return Text("Label1") == "A"; }));
    // The Stop click leaves DF pending; the kernel stopping afterwards does not clear it, and the
    // read below still returns it.
    window.findChild<QPushButton*>("cmdStop")->click();

    ServeWhile([&] { kernel.Stop(); });
    EXPECT_EQ(Read(H8P2DR), 0xDF);
    EXPECT_EQ(Text("Label1"), "A");
}

// With no relay listening the program reports it in its box and ends non-zero.
TEST(PinmiraWithoutRelay, ShowsItsMessageBoxAndEndsNonZero) {
    QTemporaryDir empty;
    // The old value of the socket variable is kept and restored after the run, so later tests
    // reach their own relay.
    const QByteArray previous = qgetenv(wire::kRelaySocketVariable);
    // Points the socket variable at a path inside an empty temporary folder, where nothing is
    // listening.
    qputenv(wire::kRelaySocketVariable, QDir(empty.path()).filePath("none.sock").toUtf8());
    QString boxText;
    // The handler is registered before RunPinmira, which blocks while its box is open. It records
    // the text and accepts the box so the run can finish.
    panel_test::WhenShown(panel_test::FindActiveModal, [&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        boxText = box->text();
        box->accept();
    });

    bridge::RelayBridge bridge;
    const int exitCode = panel::RunPinmira(bridge);
    qputenv(wire::kRelaySocketVariable, previous);

    EXPECT_NE(exitCode, 0);
    EXPECT_TRUE(boxText.contains("could not start")) << boxText.toStdString();
}

// The built program, started as a user starts it: it maps port 2 and answers the idle code.
TEST(PinmiraProgram, StartsOnTheRelayAndAnswersPort2) {
    testing_support::RelayProcess relay;
    QProcess pinmira;
    // The built binary is started as a separate process with the offscreen platform, so it needs
    // no display.
    ASSERT_TRUE(testing_support::StartOffscreen(pinmira, QString::fromLatin1(PINMIRA_BINARY)));

    relay::KernelClient kernel;
    // Drives one kernel read of port 2 against the running program and yields its answer; 0xFF is
    // the idle code the program sets on load.
    const std::optional<std::uint8_t> answer = ReadOnceServed(pinmira, kernel, H8P2DR);
    EXPECT_EQ(answer, 0xFF);
    EXPECT_EQ(pinmira.state(), QProcess::Running);

    // Terminates the program, which is still running, and waits up to the usual limit so the
    // process does not outlive the test.
    pinmira.terminate();
    pinmira.waitForFinished(testing_support::kGiveUpAfterMilliseconds);
}

} // namespace
