/*
 * Builds the pot window's controls and wires them to the pot. The constructor lays out the three
 * frames and the status bar, then connects each widget signal to one pot call run through Handle,
 * which renders the pot's Window state after the call. Load and close bracket the pot's life with
 * OnLoad and OnUnload. The bridge's events reach the pot through events_, which is handed Render
 * to call.
 */
#include "pot/ui/PotWindow.h"

#include "pot/core/Pot.h"
#include "pot/core/PotTexts.h"
#include "pot/ui/ClickSlider.h"
#include "pot/ui/MouseButton.h"
#include "pot/ui/PotFonts.h"
#include "pot/ui/pictures/PotPictures.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace pot {

namespace {

// The fixed client size in twips, which the header gives as 845 × 398 pixels.
constexpr QSize ClientArea = ui::FromTwips(12675, 5970);

} // namespace

PotWindow::PotWindow(Pot& pot, bridge::DeviceBridge& bridge, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      pot_(pot), renderer_(widgets_), events_(bridge, pot, [this] { Render(); }) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(ProgramTitle.data(), ProgramTitle.size()));
    setWindowIcon(QIcon(QPixmap::fromImage(DrawPotIcon())));
    setFixedSize(ClientArea);
    // Registered before the builders, which ask DisplayFont for the display's fonts.
    RegisterDisplayFaceSubstitute();
    BuildFrontPanel(this, widgets_);
    BuildInsideState(this, widgets_);
    BuildPotView(this, widgets_);
    BuildStatusBar(this, widgets_);
    // The timer is made here, not by a builder, and must exist before ConnectInsideState connects
    // its timeout; nothing in this file starts it.
    widgets_.Timer1 = new QTimer(this);
    widgets_.Timer1->setObjectName(QStringLiteral("Timer1"));
    ConnectPanelButtons();
    ConnectInsideState();
    ConnectPotView();
    // The first render shows the pot's state before Load; the temperature caption, for one, is
    // filled from it.
    Render();
}

bool PotWindow::Load() {
    const bool loaded = pot_.OnLoad();
    // Renders whatever OnLoad leaves, whether or not it succeeded.
    Render();
    return loaded;
}

void PotWindow::Render() {
    renderer_.Render(pot_.Window);
}

void PotWindow::closeEvent(QCloseEvent* event) {
    pot_.OnUnload();
    event->accept();
}

void PotWindow::ConnectPanelButtons() {
    for (int i = 0; i < PanelButtonCount; ++i) {
        // The button is captured by value in each lambda, and every PanelButtons slot must be
        // filled by the builders before this runs, or connect gets a null sender.
        const auto button = static_cast<PanelButton>(i);
        MouseButton* widget = widgets_.PanelButtons[i];
        connect(widget, &MouseButton::MouseDown, this, [this, button](int code) {
            // MouseButton emits only the three mouse-button codes, which are narrowed to
            // std::int16_t for the pot.
            Handle([&] { pot_.OnButtonMouseDown(button, static_cast<std::int16_t>(code)); });
        });
        connect(widget, &MouseButton::MouseUp, this, [this, button](int code) {
            Handle([&] { pot_.OnButtonMouseUp(button, static_cast<std::int16_t>(code)); });
        });
    }
}

void PotWindow::ConnectInsideState() {
    connect(widgets_.Slider1, &ClickSlider::Clicked, this,
            [this](int position) { Handle([&] { pot_.OnSlider1Click(position); }); });
    connect(widgets_.Slider2, &ClickSlider::Clicked, this,
            [this](int position) { Handle([&] { pot_.OnSlider2Click(position); }); });
    connect(widgets_.Command7, &QPushButton::clicked, this,
            [this] { Handle([&] { pot_.OnCommand7Click(); }); });
    connect(widgets_.Timer1, &QTimer::timeout, this,
            [this] { Handle([&] { pot_.OnTimer1Tick(); }); });
}

void PotWindow::ConnectPotView() {
    connect(widgets_.Command_openPot, &QPushButton::clicked, this,
            [this] { Handle([&] { pot_.OnCommandOpenPotClick(); }); });
    connect(widgets_.Command_closePot, &QPushButton::clicked, this,
            [this] { Handle([&] { pot_.OnCommandClosePotClick(); }); });
    // clicked, unlike toggled, comes from the user alone: the program's tick raises nothing.
    connect(widgets_.WaterSupply, &QCheckBox::clicked, this,
            [this](bool ticked) { Handle([&] { pot_.OnWaterSupplyClick(ticked); }); });
    connect(widgets_.Option1, &QRadioButton::clicked, this,
            [this] { Handle([&] { pot_.SelectOption1(); }); });
    connect(widgets_.Option2, &QRadioButton::clicked, this,
            [this] { Handle([&] { pot_.SelectOption2(); }); });
}

} // namespace pot
