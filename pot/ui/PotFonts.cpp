/*
 * Maps the display face to a substitute family in Qt's global substitution table, and builds fonts
 * of that face at a fractional point size.
 */
#include "pot/ui/PotFonts.h"

namespace pot {

namespace {

constexpr char DisplayFace[] = "ＭＳ Ｐゴシック";
constexpr char DisplayFaceStandIn[] = "IPAPGothic";

} // namespace

void RegisterDisplayFaceSubstitute() {
    QFont::insertSubstitution(QString::fromUtf8(DisplayFace),
                              QString::fromLatin1(DisplayFaceStandIn));
}

QFont DisplayFont(double pointSize) {
    QFont font(QString::fromUtf8(DisplayFace));
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace pot
