/*
 * Writes a PotWindowState into the widgets, touching each property only when its value differs
 * from what is already shown. Render runs through the front panel, the inside-state panel, the pot
 * view with its picture, the timer and the beeps, and then the status text. Labels, sliders, the
 * picture-load count and the status text are compared with the Shown copies kept in the renderer.
 * Visibility, check state, bar range and value, and the timer are compared with the widget itself.
 * Pictures are drawn on first use and kept in pictures_ for later renders.
 */
#include "pot/ui/PotWindowRenderer.h"

#include "pot/ui/ClickSlider.h"
#include "pot/ui/LampLabel.h"
#include "pot/ui/MouseButton.h"
#include "pot/ui/pictures/PotPictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace pot {

namespace {

// Shown keeps the last text written, so a label whose text has not changed is left alone; the
// first call always writes because nothing has been shown yet.
void ShowText(Shown<std::string>& shown, QLabel* label, const std::string& text) {
    if (shown.Changes(text)) {
        label->setText(QString::fromStdString(text));
    }
}

void ShowVisible(QWidget* widget, bool visible) {
    // isHidden equals visible exactly when the widget is in the wrong state: hidden but meant to
    // show, or showing but meant to hide.
    if (widget->isHidden() == visible) {
        widget->setVisible(visible);
    }
}

// Compared with the widget itself, since the user changes it too; the program's write raises
// no event.
void ShowChecked(QAbstractButton* button, bool checked) {
    if (button->isChecked() == checked) {
        return;
    }
    // The blocker lasts until the function returns, so no toggled signal leaves the button during
    // any of the three calls below.
    const QSignalBlocker quiet(button);
    // An exclusive option cannot be cleared by the program; the pot's choice is exclusive anyway.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(checked);
    button->setAutoExclusive(exclusive);
}

// Written only when the pot moves the slider, so that a drag under way is not undone.
void ShowPosition(Shown<int>& shown, QSlider* slider, int position) {
    if (shown.Changes(position)) {
        const QSignalBlocker quiet(slider);
        slider->setValue(position);
    }
}

void ShowBar(QProgressBar* bar, const ProgressBar& level) {
    // Both bounds are rounded to the nearest integer; for example, Min 0.4 and Max 99.6 give a
    // range of 0 to 100.
    const int minimum = static_cast<int>(std::lround(level.Min));
    const int maximum = static_cast<int>(std::lround(level.Max));
    if (bar->minimum() != minimum || bar->maximum() != maximum) {
        bar->setRange(minimum, maximum);
    }
    // A level below the bar's minimum (a negative amount of water) shows an empty bar.
    const int value = std::clamp(static_cast<int>(std::lround(level.Value)), minimum, maximum);
    if (bar->value() != value) {
        bar->setValue(value);
    }
}

} // namespace

PotWindowRenderer::PotWindowRenderer(const PotWidgets& widgets) : widgets_(widgets) {}

void PotWindowRenderer::Render(const PotWindowState& state) {
    RenderFrontPanel(state);
    RenderInsideState(state);
    RenderPotView(state);
    RenderTimer(state);
    RenderBeeps(state);
    // The status message goes through statusText_ like the labels, so an unchanged message is not
    // shown again.
    if (statusText_.Changes(state.StatusText)) {
        widgets_.StatusBar1->showMessage(QString::fromStdString(state.StatusText));
    }
}

void PotWindowRenderer::RenderFrontPanel(const PotWindowState& s) {
    const PotWidgets& w = widgets_;
    // PanelButtonCount bounds this loop, so both ButtonFonts and PanelButtons must hold at least
    // that many entries.
    for (int i = 0; i < PanelButtonCount; ++i) {
        w.PanelButtons[i]->ShowCaptionFont(s.ButtonFonts[i]);
    }
    w.Boil->ShowLook(s.Boil.Look);
    w.KeepWarm->ShowLook(s.KeepWarm.Look);
    w.LockIndicator->ShowLook(s.LockIndicator.Look);
    // The loop count comes from the state's array, so the widget array must be at least as long.
    for (std::size_t i = 0; i < s.WaterLevelIndicator.size(); ++i) {
        w.WaterLevelIndicator[i]->ShowLook(s.WaterLevelIndicator[i].Look);
    }
    ShowVisible(w.HighIndicator, s.HighIndicatorVisible);
    ShowVisible(w.EcoIndicator, s.EcoIndicatorVisible);
    ShowVisible(w.MilkIndicator, s.MilkIndicatorVisible);
    ShowVisible(w.Warning, s.WarningVisible);
    ShowText(temperature_, w.Temperature, s.Temperature);
}

void PotWindowRenderer::RenderInsideState(const PotWindowState& s) {
    const PotWidgets& w = widgets_;
    w.Check_TopOpen->ShowLook(s.Check_TopOpen.Look);
    w.Check_SupplyOut->ShowLook(s.Check_SupplyOut.Look);
    w.Label_WaterSupply->ShowLook(s.Label_WaterSupply.Look);
    w.Check_HeaterOn->ShowLook(s.Check_HeaterOn.Look);
    w.Check_Lock->ShowLook(s.Check_Lock.Look);
    w.Check_HeaterPowerSupply->ShowLook(s.Check_HeaterPowerSupply.Look);
    for (std::size_t i = 0; i < s.Check_WaterLevel.size(); ++i) {
        w.Check_WaterLevel[i]->ShowLook(s.Check_WaterLevel[i].Look);
    }
    ShowText(waterQuantity_, w.Label_WaterQuantity, s.Label_WaterQuantity);
    ShowText(lastTime_, w.Label_LastTime, s.Label_LastTime);
    ShowText(celsius_, w.Label_Temperature, s.Label_Temperature);
    ShowText(heatQuantity_, w.Label_HeatQuantity, s.Label_HeatQuantity);
    // Only the position last written by the renderer is compared. If the pot keeps reporting 40
    // while the user drags to 70, slider1_ already holds 40 and nothing is written.
    ShowPosition(slider1_, w.Slider1, s.Slider1);
    ShowPosition(slider2_, w.Slider2, s.Slider2);
}

void PotWindowRenderer::RenderPotView(const PotWindowState& s) {
    const PotWidgets& w = widgets_;
    ShowVisible(w.Command_openPot, s.Command_openPotVisible);
    ShowVisible(w.Command_closePot, s.Command_closePotVisible);
    ShowVisible(w.WaterSupply, s.WaterSupplyVisible);
    ShowChecked(w.WaterSupply, s.WaterSupplyTicked);
    ShowChecked(w.Option1, s.Option1);
    ShowChecked(w.Option2, s.Option2);
    ShowBar(w.WaterLevel, s.WaterLevel);
    RenderPicture(s);
}

void PotWindowRenderer::RenderPicture(const PotWindowState& s) {
    // The picture is redrawn only when the PictureLoads count moves. A repeated load of the same
    // appearance still writes, while a new Picture value with no load writes nothing.
    if (!pictureLoads_.Changes(s.PictureLoads)) {
        return;
    }
    // Index 0, negative indices and anything at or past the array size clear the label, so the
    // valid appearances run from 1 to PotAppearanceCount.
    if (s.Picture <= 0 || s.Picture >= static_cast<int>(pictures_.size())) {
        widgets_.Picture1->clear();
        return;
    }
    widgets_.Picture1->setPixmap(Picture(s.Picture));
}

void PotWindowRenderer::RenderTimer(const PotWindowState& s) {
    QTimer* timer = widgets_.Timer1;
    // The interval is set before any start, so a timer enabled in the same render runs at the new
    // interval.
    if (timer->interval() != s.Timer1Interval) {
        timer->setInterval(s.Timer1Interval);
    }
    // Start and stop follow only a change in isActive, so a timer that is already running is not
    // restarted and keeps its countdown.
    if (timer->isActive() != s.Timer1Enabled) {
        if (s.Timer1Enabled) {
            timer->start();
        } else {
            timer->stop();
        }
    }
}

void PotWindowRenderer::RenderBeeps(const PotWindowState& s) {
    // beeps_ counts the beeps already sounded, and the loop sounds only the difference. Going from
    // 3 to a state asking for 5 beeps twice; a lower count sounds nothing.
    for (; beeps_ < s.Beeps; ++beeps_) {
        QApplication::beep();
    }
}

const QPixmap& PotWindowRenderer::Picture(int appearance) {
    // A null pixmap marks an appearance not yet drawn, so DrawPotPicture normally runs once per
    // index. RenderPicture has already checked that the index lies inside the array.
    QPixmap& picture = pictures_[appearance];
    if (picture.isNull()) {
        picture = QPixmap::fromImage(DrawPotPicture(appearance));
    }
    return picture;
}

} // namespace pot
