#pragma once
// The pot view's built-in pictures and the pot window's icon, all drawn by the program.

#include <QImage>

namespace pot {

// Picture i (1 to 7, the PotAppearance values) of the pot view: 200 × 300, 24-bit RGB.
// A null image for any other value.
QImage DrawPotPicture(int appearance);
// The window's 32 × 32, 16-colour icon.
QImage DrawPotIcon();

} // namespace pot
