#include "pot/app/Vessora.h"

#include "pot/core/Pot.h"
#include "pot/ui/PotWindow.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

namespace pot {

namespace {

// The box wraps a long text at about half the screen's width, which leaves a line's last
// characters alone on a line of their own; its label is made as wide as the longest line.
void KeepLinesWhole(QMessageBox& box) {
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text() == box.text()) {
            label->setWordWrap(false);
            label->setMinimumWidth(label->sizeHint().width());
        }
    }
}

// Modal, OK only, no icon.
void ShowMessage(const MessageBox& message) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(message.Title),
                    QString::fromStdString(message.Text), QMessageBox::Ok);
    KeepLinesWhole(box);
    box.exec();
}

} // namespace

int RunVessora(bridge::DeviceBridge& bridge) {
    Pot pot(bridge);
    PotWindow window(pot, bridge);
    if (!window.Load()) {
        ShowMessage(pot.Window.Message.value_or(MessageBox{}));
        pot.OnUnload();
        return StartRefusedExitCode;
    }
    window.show();
    return QApplication::exec();
}

} // namespace pot
