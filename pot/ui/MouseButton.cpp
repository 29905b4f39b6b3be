#include "pot/ui/MouseButton.h"

#include <QMouseEvent>

namespace pot {

namespace {

constexpr int NoCode = 0;

int MouseButtonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return LeftMouseButton;
    case Qt::RightButton:
        return RightMouseButton;
    case Qt::MiddleButton:
        return MiddleMouseButton;
    default:
        return NoCode;
    }
}

} // namespace

MouseButton::MouseButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // Space and enter must not press it: it never takes the keyboard focus.
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
}

void MouseButton::ShowCaptionFont(CaptionFont captionFont) {
    QFont shown = font();
    if (shown.bold() == captionFont.Bold && shown.italic() == captionFont.Italic) {
        return;
    }
    shown.setBold(captionFont.Bold);
    shown.setItalic(captionFont.Italic);
    setFont(shown);
}

void MouseButton::mousePressEvent(QMouseEvent* event) {
    const int code = MouseButtonCode(event->button());
    if (code == NoCode) {
        event->ignore();
        return;
    }
    // The base class only draws the left button's sunken look; nothing listens to its click.
    QPushButton::mousePressEvent(event);
    event->accept();
    emit MouseDown(code);
}

void MouseButton::mouseReleaseEvent(QMouseEvent* event) {
    const int code = MouseButtonCode(event->button());
    if (code == NoCode) {
        event->ignore();
        return;
    }
    QPushButton::mouseReleaseEvent(event);
    event->accept();
    emit MouseUp(code);
}

} // namespace pot
