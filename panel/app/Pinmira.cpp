/*
 * Runs pinmira: builds the panel and its window on the bridge, loads, then either reports a
 * refused start in a message box or shows the window and runs the event loop.
 */
#include "panel/app/Pinmira.h"

#include "panel/core/PortPanel.h"
#include "panel/ui/Form1.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace panel {
namespace {

constexpr const char* StartRefusedText =
    "pinmira could not start: it could not connect to the relay or register its ports.\n\n%1";

} // namespace

int RunPinmira(bridge::DeviceBridge& bridge) {
    // The panel is made first, so the window, which calls into it, is destroyed before it.
    PortPanel panel(bridge);
    Form1 window(panel, bridge);
    try {
        window.Load();
    } catch (const bridge::BridgeError& error) {
        QMessageBox::critical(
            nullptr, window.windowTitle(),
            QString::fromLatin1(StartRefusedText).arg(QString::fromLocal8Bit(error.what())));
        // Close a connection that was made before a register was refused.
        panel.OnUnload();
        return StartRefusedExitCode;
    }
    window.show();
    return QApplication::exec();
}

} // namespace panel
