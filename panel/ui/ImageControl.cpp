/*
 * A QLabel aligned top-left whose SetPicture sets the pixmap, then resizes only for a non-null
 * one.
 */
#include "panel/ui/ImageControl.h"

#include <QPixmap>

namespace panel {

ImageControl::ImageControl(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ImageControl::SetPicture(const QPixmap& picture) {
    setPixmap(picture);
    if (!picture.isNull()) {
        resize(picture.size());
    }
}

} // namespace panel
