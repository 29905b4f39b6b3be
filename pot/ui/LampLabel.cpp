/*
 * Paints a lamp's look by setting the two colours of its palette and turning its border on or off.
 * ShowLook keeps the last look, so a repeated call with the same look touches nothing; Paint does
 * the writing.
 */
#include "pot/ui/LampLabel.h"

#include <QPalette>

namespace pot {

namespace {

constexpr Qt::GlobalColor LitText = Qt::white;     // 255, 255, 255
constexpr Qt::GlobalColor LitBackground = Qt::red; // 255, 0, 0
constexpr Qt::GlobalColor UnlitText = Qt::black;   // 0, 0, 0

} // namespace

LampLabel::LampLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    // Paint is called directly here because ShowLook would skip Created, the look already stored.
    Paint(look_);
}

void LampLabel::ShowLook(LampLook look) {
    if (look == look_) {
        return;
    }
    look_ = look;
    Paint(look);
}

void LampLabel::Paint(LampLook look) {
    // Paint never changes the Button and ButtonText roles of the current palette, so they keep the
    // style's colours however many times it runs.
    const QPalette standard = palette();
    QPalette colours = standard;
    switch (look) {
    case LampLook::Created:
        colours.setColor(QPalette::WindowText, standard.color(QPalette::ButtonText));
        colours.setColor(QPalette::Window, standard.color(QPalette::Button));
        break;
    case LampLook::Lit:
        colours.setColor(QPalette::WindowText, LitText);
        colours.setColor(QPalette::Window, LitBackground);
        break;
    case LampLook::Unlit:
        colours.setColor(QPalette::WindowText, UnlitText);
        colours.setColor(QPalette::Window, standard.color(QPalette::Button));
        break;
    }
    setPalette(colours);
    ShowBorder(*this, look != LampLook::Unlit);
}

void ShowBorder(QLabel& label, bool shown) {
    label.setFrameStyle(shown ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    label.setLineWidth(1);
}

} // namespace pot
