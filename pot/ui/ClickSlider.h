#pragma once
// A slider that tells when the user has set it with the mouse: Clicked runs on the release of
// the left button, with the position the slider then stands at. Setting its value from the
// program reports nothing. Only a click or a drag moves it: it takes no keyboard focus and lets
// the wheel pass.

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
