#pragma once
// A lamp of the pot window: a label with a centred caption that shows one of three looks.
// Created: a single-line border with the default label colours (button face, button text).
// Lit: white text on red, with the border. Unlit: black text on button face, no border.

#include "pot/core/PotWindowState.h"

#include <QLabel>

namespace pot {

class LampLabel : public QLabel {
public:
    explicit LampLabel(const QString& caption, QWidget* parent = nullptr);

    // Writes the widget only when the look differs from the one shown.
    void ShowLook(LampLook look);
    LampLook Look() const { return look_; }

private:
    void Paint(LampLook look);

    LampLook look_ = LampLook::Created;
};

// The single-line border of a lamp, and of the warning label: a sunken line, which shows on
// red as on the grey ground.
void ShowBorder(QLabel& label, bool shown);

} // namespace pot
