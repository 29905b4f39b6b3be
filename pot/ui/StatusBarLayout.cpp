// StatusBar1: the one line of status text along the foot of the window, over its whole width.
#include "pot/ui/PotControls.h"
#include "pot/ui/PotWidgets.h"
#include "ui/Twips.h"

#include <QStatusBar>

namespace pot {

void BuildStatusBar(QWidget* form, PotWidgets& w) {
    w.StatusBar1 = Place(new QStatusBar(form), "StatusBar1", ui::FromTwips(0, 5595, 12675, 375));
    w.StatusBar1->setSizeGripEnabled(false);
}

} // namespace pot
