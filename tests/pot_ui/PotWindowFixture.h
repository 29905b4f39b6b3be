/*
 * Gives each test a pot window that is loaded onto a fake device bridge and exposed, a lookup by
 * object name that fails the test when a control is missing, and a reader that tells a lamp's look
 * from its frame and colours. The members are built in declaration order, so the bridge exists
 * before the pot and the window that are built on it.
 */
#pragma once
// A loaded pot window on the fake bridge, shown offscreen, and ways to find its controls.

#include "pot/core/Pot.h"
#include "pot/ui/PotWindow.h"
#include "tests/support/FakeDeviceBridge.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// The look a lamp shows, read back from its border and colours alone.
inline pot::LampLook LookShown(const QLabel* lamp) {
    const QPalette& colours = lamp->palette();
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    // The frame decides the look first: no frame reads as Unlit, a frame on red reads as Lit, and
    // any other framed lamp reads as Created. The expectations in each branch check that the text
    // and ground colours match the look that is returned.
    if (lamp->frameShape() == QFrame::NoFrame) {
        EXPECT_EQ(colours.color(QPalette::WindowText), QColor(0, 0, 0));
        EXPECT_EQ(colours.color(QPalette::Window), buttonFace);
        return pot::LampLook::Unlit;
    }
    if (colours.color(QPalette::Window) == QColor(255, 0, 0)) {
        EXPECT_EQ(colours.color(QPalette::WindowText), QColor(255, 255, 255));
        return pot::LampLook::Lit;
    }
    EXPECT_EQ(colours.color(QPalette::WindowText),
              QApplication::palette().color(QPalette::ButtonText));
    EXPECT_EQ(colours.color(QPalette::Window), buttonFace);
    return pot::LampLook::Created;
}

class PotWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.Load());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    template <typename Control = QWidget> Control* Find(const char* name) {
        auto* control = window.findChild<Control*>(QString::fromUtf8(name));
        // A missing name adds a failure naming the control but still returns null, so a caller
        // that goes on must check the result, as the look tests do with ASSERT_NE.
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    testing_support::FakeDeviceBridge bridge;
    pot::Pot pot{bridge};
    pot::PotWindow window{pot, bridge};
};
