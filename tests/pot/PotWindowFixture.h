#pragma once
// A loaded pot window on the fake bridge, shown offscreen, and ways to find its controls.

#include "pot/core/Pot.h"
#include "pot/ui/PotWindow.h"
#include "testkit/QtEventLoop.h"
#include "tests/support/FakeDeviceBridge.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// The look a lamp shows, read back from its border and colours alone.
inline pot::LampLook LookShown(const QLabel* lamp) {
    const QPalette& colours = lamp->palette();
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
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

// The width in which a label lays out its text: its contents, less its margins and its indent.
// A framed label without an indent of its own starts its text half an "x" in.
inline int TextRoom(const QLabel* label) {
    const int frameIndent =
        label->frameWidth() > 0
            ? QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('x')) / 2
            : 0;
    const int indent = label->indent() < 0 ? frameIndent : label->indent();
    return label->contentsRect().width() - 2 * label->margin() - indent;
}

class PotWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.Load());
        window.show();
        ASSERT_TRUE(
            QTest::qWaitForWindowExposed(&window, testing_support::kGiveUpAfterMilliseconds));
    }

    template <typename Control = QWidget> Control* Find(const char* name) {
        auto* control = window.findChild<Control*>(QString::fromUtf8(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    testing_support::FakeDeviceBridge bridge;
    pot::Pot pot{bridge};
    pot::PotWindow window{pot, bridge};
};
