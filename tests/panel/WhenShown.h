#pragma once
// Acts on a window of the program under test once it is shown: polls from the event loop
// (the program's own, or a modal box's) until the window turns up or the deadline passes.

#include <QWidget>

#include <functional>

namespace panel_test {

// The shown modal widget, if one is up.
QWidget* FindActiveModal();
// The shown top-level widget with this object name, if one is up.
QWidget* FindShownWindow(const char* objectName);

// Runs act on what find returns, once it returns a widget; gives up after kGiveUpAfter,
// leaving the widget-less test to fail on what it checks.
void WhenShown(std::function<QWidget*()> find, std::function<void(QWidget&)> act);

} // namespace panel_test
