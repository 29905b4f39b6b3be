#include "bridge/RelayBridge.h"
#include "panel/app/Pinmira.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    bridge::RelayBridge bridge;
    return panel::RunPinmira(bridge);
}
