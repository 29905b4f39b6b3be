#pragma once
// The picture both LEDs show until the kernel first writes port 4: a lit red LED, 30 x 29
// pixels, 24 bits per pixel, drawn here pixel by pixel.

#include <QImage>

namespace panel {

QImage DrawBuiltInLedPicture();

} // namespace panel
