#pragma once
// The device control's small visible square at the window's top right: a raised grey tile
// with a chip on it. It only paints.

#include <QWidget>

namespace panel {

class DeviceControlSquare final : public QWidget {
public:
    explicit DeviceControlSquare(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace panel
