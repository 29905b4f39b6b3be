#include "pot/ui/ClickSlider.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace pot {

ClickSlider::ClickSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setSingleStep(1);
    // A click beside the handle moves it one position towards the click.
    setPageStep(1);
    setFocusPolicy(Qt::NoFocus);
}

void ClickSlider::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        emit Clicked(value());
    }
}

void ClickSlider::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

} // namespace pot
