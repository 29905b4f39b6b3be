#pragma once
// An image control: shows a picture unscaled and takes its size, keeping its top-left corner.
// An empty picture shows nothing and leaves the size as it was.

#include <QLabel>

class QPixmap;

namespace panel {

class ImageControl final : public QLabel {
public:
    explicit ImageControl(QWidget* parent = nullptr);

    void SetPicture(const QPixmap& picture);
};

} // namespace panel
