#include "bridge/RelayBridge.h"
#include "panel/app/Pinmira.h"

#include <QApplication>

int main(int, char* argv[]) {
    // The program reads no command line: the toolkit is shown only the program's name.
    int toolkitArgc = 1;
    QApplication application(toolkitArgc, argv);
    bridge::RelayBridge bridge;
    return panel::RunPinmira(bridge);
}
