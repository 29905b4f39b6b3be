#pragma once
// Twips, the unit both windows are laid out in, as their forms were drawn. A window shows 15
// twips to the pixel; a conversion drops the remainder.

#include <QRect>
#include <QSize>

namespace ui {

inline constexpr int TwipsPerPixel = 15;

constexpr QRect FromTwips(int left, int top, int width, int height) {
    return {left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel,
            height / TwipsPerPixel};
}

constexpr QSize FromTwips(int width, int height) {
    return {width / TwipsPerPixel, height / TwipsPerPixel};
}

} // namespace ui
