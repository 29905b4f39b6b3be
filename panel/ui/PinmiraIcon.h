#pragma once
// The window's icon: 32 x 32 pixels in the 16 standard colours, a grey computer case with a
// small window in front of it, drawn here. Pixels outside the drawing are transparent.

#include <QImage>

namespace panel {

QImage DrawPinmiraIcon();

} // namespace panel
