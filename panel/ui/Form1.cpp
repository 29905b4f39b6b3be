/*
 * Builds the panel window from a table of controls placed in twips, and keeps it in step with
 * PortPanel: each click or bridge event makes one panel call, then Render copies the panel's
 * Window state onto the widgets. The constructor creates the controls, renders the initial state
 * and only then becomes the bridge's listener; the owner calls Load before showing the window, and
 * the destructor stops the listening. LED pictures are reloaded only when the panel's load number
 * for them changes.
 */
#include "panel/ui/Form1.h"

#include "panel/core/PortPanel.h"
#include "panel/ui/BuiltInLedPicture.h"
#include "panel/ui/DeviceControlSquare.h"
#include "panel/ui/FrameControl.h"
#include "panel/ui/ImageControl.h"
#include "panel/ui/PinmiraIcon.h"
#include "ui/Twips.h"

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QString>

namespace panel {
namespace {

constexpr const char* Title = "H8-3069F pinmira";
// At 15 twips to the pixel the client area is 480 x 362 pixels.
constexpr int ClientWidthTwips = 7200;
constexpr int ClientHeightTwips = 5430;
constexpr int DefaultFontPoints = 8;

// One child widget: its object name, its caption and its place in its parent's pixels, worked out
// by FromTwips at compile time.
struct Control {
    const char* Name;
    const char* Caption;
    QRect Place;
};

// 3120, 360, 1095, 615 twips give a 73 x 41 button at 208, 24.
constexpr Control CmdStart{"cmdStart", "START", ui::FromTwips(3120, 360, 1095, 615)};
constexpr Control CmdStop{"cmdStop", "STOP", ui::FromTwips(4440, 360, 1095, 615)};
constexpr Control CmdExtension{"cmdExtension", "EXTENSION", ui::FromTwips(5760, 360, 1095, 615)};
constexpr Control Frame1{"Frame1", "PORT", ui::FromTwips(240, 240, 2655, 2655)};
// Inside Frame1, placed from the frame's corner.
constexpr Control Label6{"Label6", "H8P2DDR =", ui::FromTwips(120, 240, 1095, 375)};
constexpr Control Label7{"Label7", "H8P2PCR =", ui::FromTwips(120, 720, 1095, 375)};
constexpr Control Label8{"Label8", "H8P2DR   =", ui::FromTwips(120, 1200, 1095, 375)};
constexpr Control Label9{"Label9", "H8P4DDR =", ui::FromTwips(120, 1680, 975, 375)};
constexpr Control Label10{"Label10", "H8P4DR   =", ui::FromTwips(120, 2160, 1095, 375)};
// The value labels start as "not init"; the panel's state gives their text from then on.
constexpr Control Label1{"Label1", "", ui::FromTwips(1440, 240, 1095, 255)};
constexpr Control Label2{"Label2", "", ui::FromTwips(1440, 720, 975, 375)};
constexpr Control Label3{"Label3", "", ui::FromTwips(1440, 1200, 975, 375)};
constexpr Control Label4{"Label4", "", ui::FromTwips(1440, 1680, 855, 375)};
constexpr Control Label5{"Label5", "", ui::FromTwips(1440, 2160, 735, 375)};
// Outside the frame again.
constexpr Control Label11{"Label11", "LED1", ui::FromTwips(3480, 1560, 615, 255)};
constexpr Control Label12{"Label12", "LED2", ui::FromTwips(4680, 1560, 615, 255)};
constexpr Control Image1{"Image1", "", ui::FromTwips(3480, 1920, 450, 435)};
constexpr Control Image2{"Image2", "", ui::FromTwips(4680, 1920, 450, 435)};
constexpr Control DeviceControl1{"DeviceControl1", "", ui::FromTwips(6960, 0, 255, 255)};

// Sets the object name, so children can be found by control name, and the geometry; returns the
// widget with its own type so the Add helpers can go on with it.
template <typename Widget> Widget* Place(Widget* widget, const Control& control) {
    widget->setObjectName(QString::fromLatin1(control.Name));
    widget->setGeometry(control.Place);
    return widget;
}

QPushButton* AddButton(QWidget* parent, const Control& control) {
    // The parent owns the new widget and deletes it with itself.
    return Place(new QPushButton(QString::fromLatin1(control.Caption), parent), control);
}

QLabel* AddLabel(QWidget* parent, const Control& control) {
    auto* label = Place(new QLabel(QString::fromLatin1(control.Caption), parent), control);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

ImageControl* AddImage(QWidget* parent, const Control& control) {
    auto* image = Place(new ImageControl(parent), control);
    // Every LED starts on the drawn picture, matching LedPicture's BuiltIn default; RenderLed
    // leaves it until the first write of H8P4DR.
    image->SetPicture(QPixmap::fromImage(DrawBuiltInLedPicture()));
    return image;
}

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

Form1::Form1(PortPanel& panel, bridge::DeviceBridge& bridge, QWidget* parent)
    : QWidget(parent), panel_(panel), bridge_(bridge) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(Title));
    setWindowIcon(QIcon(QPixmap::fromImage(DrawPinmiraIcon())));
    resize(ui::FromTwips(ClientWidthTwips, ClientHeightTwips));
    // Set before the controls are made, so the children take the 8-point face from the window.
    UseDefaultFontAtLayoutSize();
    CreateControls();
    // The first Render shows "not init" on the value labels; it needs the label pointers
    // CreateControls just set.
    Render();
    // Listening starts last, so no event can reach Render before the controls exist.
    bridge_.SetEvents(this);
}

// The layout's label widths were drawn for an 8-point default face; the toolkit's default face
// at that size keeps "H8P4DDR =" whole in its 65-pixel label.
void Form1::UseDefaultFontAtLayoutSize() {
    QFont layoutFont = font();
    layoutFont.setPointSize(DefaultFontPoints);
    setFont(layoutFont);
}

Form1::~Form1() {
    // The bridge outlives the window in RunPinmira; unhooking here keeps later events from
    // reaching a destroyed window.
    bridge_.SetEvents(nullptr);
}

void Form1::CreateControls() {
    cmdStart_ = AddButton(this, CmdStart);
    cmdStop_ = AddButton(this, CmdStop);
    cmdExtension_ = AddButton(this, CmdExtension);
    setTabOrder(cmdStart_, cmdStop_);
    setTabOrder(cmdStop_, cmdExtension_);
    // Each click changes the panel and renders at once, so Label3 shows the new pending code
    // before any read.
    connect(cmdStart_, &QPushButton::clicked, this, [this] {
        panel_.OnCmdStartClick();
        Render();
    });
    connect(cmdStop_, &QPushButton::clicked, this, [this] {
        panel_.OnCmdStopClick();
        Render();
    });
    connect(cmdExtension_, &QPushButton::clicked, this, [this] {
        panel_.OnCmdExtensionClick();
        Render();
    });

    // The frame is the parent of the labels below, so their places count from the frame's corner.
    auto* frame = Place(new FrameControl(QString::fromLatin1(Frame1.Caption), this), Frame1);
    // The captions never change, so these labels keep no pointer.
    for (const Control* name : {&Label6, &Label7, &Label8, &Label9, &Label10}) {
        AddLabel(frame, *name);
    }
    label1_ = AddLabel(frame, Label1);
    label2_ = AddLabel(frame, Label2);
    label3_ = AddLabel(frame, Label3);
    label4_ = AddLabel(frame, Label4);
    label5_ = AddLabel(frame, Label5);

    AddLabel(this, Label11);
    AddLabel(this, Label12);
    image1_ = AddImage(this, Image1);
    image2_ = AddImage(this, Image2);
    Place(new DeviceControlSquare(this), DeviceControl1);
}

void Form1::Load() {
    // OnLoad may throw BridgeError; Render is then skipped and RunPinmira reports the refusal.
    panel_.OnLoad();
    Render();
}

void Form1::closeEvent(QCloseEvent* event) {
    // Disconnects on every close; the base handler then accepts the close.
    panel_.OnUnload();
    QWidget::closeEvent(event);
}

void Form1::RegisterRead(bridge::RegisterAddress address, std::int32_t value) {
    panel_.RegisterRead(address, value);
    Render();
}

void Form1::RegisterWritten(bridge::RegisterAddress address, std::int32_t value) {
    panel_.RegisterWritten(address, value);
    Render();
}

void Form1::KernelStarted() {
    // The panel ignores the kernel's start and stop, so nothing is rendered after them.
    panel_.KernelStarted();
}

void Form1::KernelStopped() {
    panel_.KernelStopped();
}

void Form1::Render() {
    const PanelWindowState& shown = panel_.Window;
    // All five texts are set on each Render, whichever one changed.
    label1_->setText(ToQString(shown.Label1));
    label2_->setText(ToQString(shown.Label2));
    label3_->setText(ToQString(shown.Label3));
    label4_->setText(ToQString(shown.Label4));
    label5_->setText(ToQString(shown.Label5));
    RenderLed(shown.Image1, *image1_, shownLoad1_);
    RenderLed(shown.Image2, *image2_, shownLoad2_);
}

void Form1::RenderLed(const LedPicture& picture, ImageControl& image, std::uint64_t& shownLoad) {
    // Skips a built-in picture and a load already shown; each H8P4DR write numbers two new loads,
    // e.g. loads 1 and 2 after the first write, so both LEDs reload once while other Renders read
    // no file.
    if (picture.BuiltIn || picture.LoadNumber == shownLoad) {
        return;
    }
    // Read through QImage, which keeps no cache: every load reads the file as it now stands.
    image.SetPicture(QPixmap::fromImage(QImage(ToQString(picture.File))));
    // Remembering the number makes the next Render with the same load a no-op.
    shownLoad = picture.LoadNumber;
}

} // namespace panel
