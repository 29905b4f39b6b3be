/*
 * Runs the program once: builds the pot and its window on the bridge, then loads. On a refusal it
 * shows the pot's message, unloads and returns RefusedStartExitCode without showing the window;
 * otherwise it shows the window and runs the Qt event loop.
 */
#include "pot/ui/PotProgram.h"

#include "pot/core/Pot.h"
#include "pot/ui/PotWindow.h"

#include <QApplication>
#include <QMessageBox>

namespace pot {

namespace {

// Modal, OK only, no icon.
void ShowMessage(const MessageBox& message) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(message.Title),
                    QString::fromStdString(message.Text), QMessageBox::Ok);
    box.exec();
}

} // namespace

int RunPotProgram(bridge::DeviceBridge& bridge) {
    Pot pot(bridge);
    PotWindow window(pot, bridge);
    if (!window.Load()) {
        // value_or falls back to a default-constructed MessageBox when the pot set none, so a box
        // is shown either way.
        ShowMessage(pot.Window.Message.value_or(MessageBox{}));
        pot.OnUnload();
        return RefusedStartExitCode;
    }
    window.show();
    return QApplication::exec();
}

} // namespace pot
