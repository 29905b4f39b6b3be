/*
 * Checks the Qt window of the port panel through its named child controls: its layout, captions
 * and tab order, and how kernel reads and writes on a fake bridge change its labels and LED
 * pictures. Each test gets a fixture whose temporary folder is the current directory, so the LED
 * bitmap files the window loads are the test pictures written there. Kernel traffic is driven with
 * the fake bridge's KernelRead and KernelWrite. The window is built on a PortPanel over that same
 * bridge, and afterwards its controls are found by name and inspected.
 */
#include "panel/ui/Form1.h"
#include "panel/core/PanelRegisters.h"
#include "panel/core/PortPanel.h"
#include "panel/ui/FrameControl.h"
#include "tests/panel/LedBitmapFolder.h"
#include "tests/support/FakeDeviceBridge.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using panel_test::LedBitmapFolder;
using panel_test::LedOffPicture;
using panel_test::LedOnPicture;
using panel_test::Shows;

// The register constants are the PanelRegister enumerators cast to bridge addresses, so these
// tests stay in step with whatever addresses the panel maps.
constexpr bridge::RegisterAddress H8P2DDR =
    static_cast<bridge::RegisterAddress>(panel::PanelRegister::H8P2DDR);
constexpr bridge::RegisterAddress H8P2DR =
    static_cast<bridge::RegisterAddress>(panel::PanelRegister::H8P2DR);
constexpr bridge::RegisterAddress H8P4DR =
    static_cast<bridge::RegisterAddress>(panel::PanelRegister::H8P4DR);

// A freshly loaded window on a fake bridge, its current directory a temporary folder.
class Form1Test : public ::testing::Test {
protected:
    // Members are built in declaration order, so the folder has already made the temporary
    // directory current before the window exists. Load runs in the body, after every member is
    // built, so the window's first load sees the test bitmaps.
    explicit Form1Test(LedBitmapFolder::Contents contents = LedBitmapFolder::Contents::LedBitmaps)
        : folder(contents) {
        window.Load();
    }

    // findChild searches recursively, so controls nested inside Frame1 are found too. A missing
    // control is recorded as a failure and then thrown, which ends the test instead of
    // dereferencing null.
    template <typename Widget> Widget& Find(const char* name) {
        auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            ADD_FAILURE() << "no control " << name;
            throw std::runtime_error(name);
        }
        return *widget;
    }
    QString Text(const char* label) { return Find<QLabel>(label).text(); }
    QPixmap Picture(const char* image) { return Find<QLabel>(image).pixmap(); }

    // Destroyed last, so the previous current directory is restored only after the window and
    // panel are gone.
    LedBitmapFolder folder;
    testing_support::FakeDeviceBridge bridge;
    // The panel and window hold the bridge declared above them; this order keeps each dependency
    // alive for as long as its user.
    panel::PortPanel panel{bridge};
    panel::Form1 window{panel, bridge};
};

// Same fixture, but the folder holds no LED files, so every picture load fails.
class Form1WithoutBitmaps : public Form1Test {
protected:
    Form1WithoutBitmaps() : Form1Test(LedBitmapFolder::Contents::Empty) {}
};

// --- Layout ---------------------------------------------------------------------------------

TEST_F(Form1Test, HasItsTitleIconAndClientArea) {
    EXPECT_EQ(window.windowTitle(), "H8-3069F pinmira");
    EXPECT_EQ(window.size(), QSize(480, 362));
    EXPECT_EQ(window.windowIcon().pixmap(32, 32).size(), QSize(32, 32));
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

struct PlaceCase {
    const char* Name;
    QRect Pixels;
};

// Twips divided by 15; controls in Frame1 from the frame's corner.
TEST_F(Form1Test, PlacesControlsAtTheirTwipPlaces) {
    // Example: cmdStart's left edge of 208 pixels is 3120 twips divided by 15.
    const PlaceCase places[] = {
        {"cmdStart", {208, 24, 73, 41}},      {"cmdExtension", {384, 24, 73, 41}},
        {"Frame1", {16, 16, 177, 177}},       {"Label8", {8, 80, 73, 25}},
        {"Label9", {8, 112, 65, 25}},         {"Label1", {96, 16, 73, 17}},
        {"Label5", {96, 144, 49, 25}},        {"Label12", {312, 104, 41, 17}},
        {"Image1", {232, 128, 30, 29}},       {"Image2", {312, 128, 30, 29}},
        {"DeviceControl1", {464, 0, 17, 17}},
    };
    for (const PlaceCase& place : places) {
        EXPECT_EQ(Find<QWidget>(place.Name).geometry(), place.Pixels) << place.Name;
    }
    // Label3's parent is the frame, so its geometry is relative to Frame1's corner and not to the
    // window's.
    EXPECT_EQ(Find<QLabel>("Label3").parentWidget(), &Find<panel::FrameControl>("Frame1"));
}

TEST_F(Form1Test, NothingMovesWhenTheWindowIsResized) {
    // The window grows well past its 480 by 362 size; the expected rectangles are unchanged, so no
    // layout repositions the controls.
    window.resize(900, 700);
    EXPECT_EQ(Find<QWidget>("cmdStop").geometry(), QRect(296, 24, 73, 41));
    EXPECT_EQ(Find<QWidget>("Frame1").geometry(), QRect(16, 16, 177, 177));
    EXPECT_EQ(Find<QWidget>("DeviceControl1").geometry(), QRect(464, 0, 17, 17));
}

struct CaptionCase {
    const char* Name;
    const char* Caption;
};

TEST_F(Form1Test, ShowsItsCaptions) {
    const CaptionCase labels[] = {
        {"Label6", "H8P2DDR ="}, {"Label7", "H8P2PCR ="},   {"Label8", "H8P2DR   ="},
        {"Label9", "H8P4DDR ="}, {"Label10", "H8P4DR   ="}, {"Label11", "LED1"},
        {"Label12", "LED2"},     {"Label1", "not init"},    {"Label2", "not init"},
        {"Label3", "FF"},        {"Label4", "not init"},    {"Label5", "not init"},
    };
    for (const CaptionCase& label : labels) {
        EXPECT_EQ(Text(label.Name), label.Caption) << label.Name;
    }
    EXPECT_EQ(Find<QPushButton>("cmdStart").text(), "START");
    EXPECT_EQ(Find<QPushButton>("cmdStop").text(), "STOP");
    EXPECT_EQ(Find<QPushButton>("cmdExtension").text(), "EXTENSION");
    EXPECT_EQ(Find<panel::FrameControl>("Frame1").Caption(), "PORT");
}

TEST_F(Form1Test, TabsThroughStartStopExtension) {
    // Walks Qt's focus chain and skips widgets without TabFocus, such as labels, to find the next
    // control Tab would reach.
    const auto nextTabStop = [](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        while ((next->focusPolicy() & Qt::TabFocus) == 0) {
            next = next->nextInFocusChain();
        }
        return next;
    };
    auto* start = &Find<QPushButton>("cmdStart");
    auto* stop = &Find<QPushButton>("cmdStop");
    EXPECT_EQ(nextTabStop(start), stop);
    EXPECT_EQ(nextTabStop(stop), &Find<QPushButton>("cmdExtension"));
}

// --- Buttons and registers ------------------------------------------------------------------

TEST_F(Form1Test, LoadMapsTheFiveRegisters) {
    EXPECT_EQ(bridge.ConnectCount, 1);
    EXPECT_EQ(bridge.Mappings.size(), 5u);
}

TEST_F(Form1Test, AClickedButtonIsReadOnce) {
    // A click only sets the pending code; Label3 shows it until the kernel reads H8P2DR.
    QTest::mouseClick(&Find<QPushButton>("cmdStart"), Qt::LeftButton);
    EXPECT_EQ(Text("Label3"), "EF");

    // The read hands over the pending code once, and both the label and the next read return to
    // the idle FF.
    EXPECT_EQ(bridge.KernelRead(H8P2DR), 0xEF);
    EXPECT_EQ(Text("Label3"), "FF");
    EXPECT_EQ(bridge.KernelRead(H8P2DR), 0xFF);
}

TEST_F(Form1Test, TheLastClickBeforeAReadWins) {
    QTest::mouseClick(&Find<QPushButton>("cmdStop"), Qt::LeftButton);
    // Extension replaces Stop's pending code before any read, so only BF is delivered.
    QTest::mouseClick(&Find<QPushButton>("cmdExtension"), Qt::LeftButton);
    EXPECT_EQ(Text("Label3"), "BF");
    EXPECT_EQ(bridge.KernelRead(H8P2DR), 0xBF);
}

TEST_F(Form1Test, ShowsWrittenValues) {
    // 10 is shown as "A", in hexadecimal with no leading zero.
    bridge.KernelWrite(H8P2DDR, 10);
    bridge.KernelWrite(H8P4DR, 0x3F);
    EXPECT_EQ(Text("Label1"), "A");
    EXPECT_EQ(Text("Label5"), "3F");
}

TEST_F(Form1Test, ClosingDisconnects) {
    window.show();
    window.close();
    // Disconnect is the last call the bridge records, so nothing else reaches the bridge after it.
    EXPECT_EQ(bridge.DisconnectCount, 1);
    EXPECT_EQ(bridge.Calls.back(), "Disconnect");
}

// --- LED pictures ---------------------------------------------------------------------------

TEST_F(Form1Test, LedsShowTheBuiltInPictureUntilTheFirstWrite) {
    for (const char* image : {"Image1", "Image2"}) {
        const QImage picture = Picture(image).toImage();
        EXPECT_EQ(picture.size(), QSize(30, 29)) << image;
        // These pixels match the built-in picture checked in PicturesTest: a cyan corner and a red
        // centre.
        EXPECT_EQ(picture.pixelColor(0, 0), QColor(128, 255, 255)) << image;
        EXPECT_EQ(picture.pixelColor(15, 15), QColor(255, 0, 0)) << image;
    }
}

struct LedCase {
    bridge::RegisterByte Value;
    bool Led1On;
    bool Led2On;
};

TEST_F(Form1Test, LedsShowTheFileTheirBitChooses) {
    // Bit 6 (0x40) picks LED1's file and bit 7 (0x80) picks LED2's; 0x3F clears both, so both LEDs
    // show the off picture.
    const LedCase writes[] = {
        {0x40, true, false}, {0x80, false, true}, {0xC0, true, true}, {0x3F, false, false}};
    for (const LedCase& write : writes) {
        bridge.KernelWrite(H8P4DR, write.Value);
        EXPECT_TRUE(Shows(Picture("Image1"), write.Led1On ? LedOnPicture : LedOffPicture))
            << write.Value;
        EXPECT_TRUE(Shows(Picture("Image2"), write.Led2On ? LedOnPicture : LedOffPicture))
            << write.Value;
    }
}

TEST_F(Form1Test, AnImageTakesThePicturesSizeAndKeepsItsCorner) {
    bridge.KernelWrite(H8P4DR, 0x40);
    // LedOnPicture is 12 by 10 and LedOffPicture 8 by 6. Each image label is resized to its
    // picture while the top-left corner stays at its fixed place.
    EXPECT_EQ(Find<QWidget>("Image1").geometry(), QRect(QPoint(232, 128), LedOnPicture.Size));
    EXPECT_EQ(Find<QWidget>("Image2").geometry(), QRect(QPoint(312, 128), LedOffPicture.Size));
}

TEST_F(Form1Test, EveryWriteReadsTheFileAfresh) {
    bridge.KernelWrite(H8P4DR, 0xC0);
    // The file is replaced between two writes of the same value. The second write shows yellow, so
    // the file is read again on every write and not served from a cache.
    const panel_test::TestPicture yellow{{5, 5}, QColor(255, 255, 0)};
    folder.Write("LED_ON.bmp", yellow);

    bridge.KernelWrite(H8P4DR, 0xC0);
    EXPECT_TRUE(Shows(Picture("Image1"), yellow));
    EXPECT_TRUE(Shows(Picture("Image2"), yellow));
}

// A picture that cannot be loaded leaves its LED empty, never showing the previous picture,
// while the value and the other LED are shown as usual.
TEST_F(Form1Test, AMissingOrUnreadableFileShowsAnEmptyPicture) {
    bridge.KernelWrite(H8P4DR, 0xC0);
    // LED_ON.bmp is gone, so the write of 0x40 leaves LED1 with a null pixmap and not the LED_ON
    // picture it showed before.
    folder.Remove("LED_ON.bmp");
    bridge.KernelWrite(H8P4DR, 0x40);
    EXPECT_EQ(Text("Label5"), "40");
    EXPECT_TRUE(Picture("Image1").isNull());
    EXPECT_TRUE(Shows(Picture("Image2"), LedOffPicture));

    // The unreadable LED_OFF.bmp now fails for both LEDs, because writing 0 clears bits 6 and 7.
    // The label still shows "0".
    folder.WriteGarbage("LED_OFF.bmp");
    bridge.KernelWrite(H8P4DR, 0x00);
    EXPECT_EQ(Text("Label5"), "0");
    EXPECT_TRUE(Picture("Image1").isNull());
    EXPECT_TRUE(Picture("Image2").isNull());
}

TEST_F(Form1WithoutBitmaps, AWriteOfPort4ShowsTheValueAndEmptyLeds) {
    bridge.KernelWrite(H8P4DR, 0xC0);
    EXPECT_EQ(Text("Label5"), "C0");
    EXPECT_TRUE(Picture("Image1").isNull());
    EXPECT_TRUE(Picture("Image2").isNull());
    // Even with an empty picture, the image label keeps its corner at 232, 128.
    EXPECT_EQ(Find<QWidget>("Image1").pos(), QPoint(232, 128));
}

} // namespace
