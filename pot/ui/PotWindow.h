#pragma once
// Form1, the pot window: "Brimora(H8-3069F)", fixed at 845 × 398 pixels of client area, with
// the close box only. It is humble: every widget event, timer tick and bridge event becomes
// one call on the pot, after which the window renders the pot's window state.

#include "pot/ui/PotWidgets.h"
#include "pot/ui/PotWindowRenderer.h"
#include "pot/ui/RenderingBridgeEvents.h"

#include <QWidget>

namespace bridge {
class DeviceBridge;
}

namespace pot {

class Pot;

class PotWindow : public QWidget {
public:
    // The pot must already be the bridge's listener; the window takes its place in front of it.
    PotWindow(Pot& pot, bridge::DeviceBridge& bridge, QWidget* parent = nullptr);

    // The window's load. False when the relay refused: the pot's Window.Message then tells what
    // to show, and the window must not be shown.
    bool Load();
    void Render();

protected:
    // The window's unload.
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectPanelButtons();
    void ConnectInsideState();
    void ConnectPotView();
    // Runs one call on the pot, then renders.
    template <typename Call> void Handle(Call call) {
        call();
        Render();
    }

    Pot& pot_;
    PotWidgets widgets_;
    PotWindowRenderer renderer_;
    RenderingBridgeEvents events_;
};

} // namespace pot
