#pragma once
// Writes what the pot's window state says into the widgets. A property is written only when
// its value changed, a picture only when the pot loaded one, and the system beep sounds once
// for each beep asked for since the last render.

#include "pot/core/PotAppearance.h"
#include "pot/core/PotWindowState.h"
#include "pot/ui/PotWidgets.h"
#include "pot/ui/Shown.h"

#include <QPixmap>

#include <array>
#include <string>

namespace pot {

class PotWindowRenderer {
public:
    explicit PotWindowRenderer(const PotWidgets& widgets);

    void Render(const PotWindowState& state);

private:
    void RenderFrontPanel(const PotWindowState& state);
    void RenderInsideState(const PotWindowState& state);
    void RenderPotView(const PotWindowState& state);
    void RenderPicture(const PotWindowState& state);
    void RenderTimer(const PotWindowState& state);
    void RenderBeeps(const PotWindowState& state);
    // The seven pictures of the pot view, each drawn the first time it is shown.
    const QPixmap& Picture(int appearance);

    const PotWidgets& widgets_;
    Shown<std::string> temperature_;
    Shown<std::string> waterQuantity_;
    Shown<std::string> lastTime_;
    Shown<std::string> celsius_;
    Shown<std::string> heatQuantity_;
    Shown<std::string> statusText_;
    Shown<int> slider1_;
    Shown<int> slider2_;
    Shown<long> pictureLoads_;
    int beeps_ = 0;
    std::array<QPixmap, PotAppearanceCount + 1> pictures_; // by appearance, 1 to the count
};

} // namespace pot
