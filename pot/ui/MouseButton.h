#pragma once
// A command button worked with the mouse alone: it reports each press and each release with the
// mouse-button code (LeftMouseButton, RightMouseButton or MiddleMouseButton), and has no click
// or keyboard action. A release is reported by the button that got the press. The caption font's
// bold and italic show the button's latch.

#include "pot/core/PotWindowState.h"

#include <QPushButton>

namespace pot {

class MouseButton : public QPushButton {
    Q_OBJECT

public:
    explicit MouseButton(const QString& caption, QWidget* parent = nullptr);

    // Writes the font only when bold or italic differ from what is shown.
    void ShowCaptionFont(CaptionFont font);

signals:
    void MouseDown(int code);
    void MouseUp(int code);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace pot
