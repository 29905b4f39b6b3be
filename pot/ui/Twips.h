#pragma once
// Places on the pot window, given in twips as its form was drawn: 15 twips make one pixel.

#include <QRect>

namespace pot {

inline constexpr int TwipsPerPixel = 15;

constexpr QRect FromTwips(int left, int top, int width, int height) {
    return QRect(left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel,
                 height / TwipsPerPixel);
}

} // namespace pot
