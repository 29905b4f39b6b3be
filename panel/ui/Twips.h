#pragma once
// Places on the window are laid out in twips; the window is drawn at 15 twips to the pixel.

#include <QRect>

namespace panel {

inline constexpr int TwipsPerPixel = 15;

struct TwipsRect {
    int Left;
    int Top;
    int Width;
    int Height;

    constexpr QRect ToPixels() const {
        return {Left / TwipsPerPixel, Top / TwipsPerPixel, Width / TwipsPerPixel,
                Height / TwipsPerPixel};
    }
};

} // namespace panel
