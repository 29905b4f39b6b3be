#pragma once
// The panel window Form1: three buttons, the frame "PORT" with the five register read-outs,
// two LEDs and the device control's square, placed absolutely at 15 twips to the pixel.
//
// The window is humble: it turns clicks and the bridge's events into PortPanel calls and then
// renders PortPanel::Window. Child widgets carry their control names as object names
// (cmdStart, Label3, Image1, ...). LED pictures are loaded by the file name the core gives, from
// the current directory; a file that cannot be loaded shows as an empty picture.

#include "bridge/DeviceBridge.h"

#include <QWidget>

#include <cstdint>

class QLabel;
class QPushButton;

namespace panel {

class ImageControl;
class PortPanel;
struct LedPicture;

class Form1 final : public QWidget, private bridge::DeviceBridgeEvents {
public:
    // Becomes the bridge's event listener, forwarding every event to the panel.
    Form1(PortPanel& panel, bridge::DeviceBridge& bridge, QWidget* parent = nullptr);
    ~Form1() override;

    // The load: the panel connects and maps its registers, then the window shows the result.
    // A refusal propagates as bridge::BridgeError.
    void Load();

protected:
    // The unload: Disconnect. The close is never refused.
    void closeEvent(QCloseEvent* event) override;

private:
    void RegisterRead(bridge::RegisterAddress address, std::int32_t value) override;
    void RegisterWritten(bridge::RegisterAddress address, std::int32_t value) override;
    void KernelStarted() override;
    void KernelStopped() override;

    void UseDefaultFontAtLayoutSize();
    void CreateControls();
    void Render();
    void RenderLed(const LedPicture& picture, ImageControl& image, std::uint64_t& shownLoad);

    PortPanel& panel_;
    bridge::DeviceBridge& bridge_;

    QPushButton* cmdStart_ = nullptr;
    QPushButton* cmdStop_ = nullptr;
    QPushButton* cmdExtension_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label4_ = nullptr;
    QLabel* label5_ = nullptr;
    ImageControl* image1_ = nullptr;
    ImageControl* image2_ = nullptr;
    // The load number of the picture each LED shows, so that every load is made once.
    std::uint64_t shownLoad1_ = 0;
    std::uint64_t shownLoad2_ = 0;
};

} // namespace panel
