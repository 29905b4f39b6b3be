// vessora: the electric pot on the relay. No command line and no configuration of its own.
#include "bridge/RelayBridge.h"
#include "pot/core/PotTexts.h"
#include "pot/ui/PotProgram.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(
        QString::fromUtf8(pot::ProgramTitle.data(), pot::ProgramTitle.size()));
    bridge::RelayBridge bridge;
    return pot::RunPotProgram(bridge);
}
