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
    // Every move the user makes is an action; the program's setValue is none. The position has
    // moved when the action is reported, so the pot takes it before the handle is drawn there.
    connect(this, &QAbstractSlider::actionTriggered, this,
            [this] { emit Clicked(sliderPosition()); });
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
