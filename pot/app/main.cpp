// vessora: the electric pot on the relay. No command line and no configuration of its own.
// When the relay refuses the start, one line on standard error says why (ReportingBridge.h).
#include "pot/app/ReportingBridge.h"
#include "pot/app/Vessora.h"
#include "pot/core/PotTexts.h"

#include <QApplication>

#include <iostream>

int main(int, char* argv[]) {
    // The program reads no command line: the toolkit is shown only the program's name.
    int toolkitArgc = 1;
    QApplication application(toolkitArgc, argv);
    QApplication::setApplicationName(
        QString::fromUtf8(pot::ProgramTitle.data(), pot::ProgramTitle.size()));
    pot::ReportingBridge bridge(std::cerr);
    return pot::RunVessora(bridge);
}
