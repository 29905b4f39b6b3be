#pragma once
// A slider that tells when the user has set it with the mouse. Clicked runs with the position
// the slider then shows, whenever the mouse moves the handle, by any button: a step towards a
// press, a jump, each position of a drag, each repeat of a held press; and on the release of
// the left button, the click, even where the handle stayed. A press that moves nothing and is
// no left click reports nothing. Setting its value from the program reports nothing. Only the
// mouse moves it: it takes no keyboard focus and lets the wheel pass.

#include <QSlider>

namespace pot {

class ClickSlider : public QSlider {
    Q_OBJECT

public:
    explicit ClickSlider(QWidget* parent = nullptr);

signals:
    void Clicked(int position);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace pot
