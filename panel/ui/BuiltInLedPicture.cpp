#include "panel/ui/BuiltInLedPicture.h"

#include <QColor>

namespace panel {
namespace {

constexpr int PictureWidth = 30;
constexpr int PictureHeight = 29;

const QColor LightCyan(128, 255, 255);
const QColor Cyan(0, 255, 255);
const QColor Red(255, 0, 0);
const QColor DarkRed(128, 0, 0);
const QColor Magenta(255, 0, 255);
const QColor Yellow(255, 255, 0);

// An ellipse given by its centre and radii, in pixel-centre coordinates.
struct Ellipse {
    double CentreX;
    double CentreY;
    double RadiusX;
    double RadiusY;

    double Distance(double x, double y) const {
        const double dx = (x - CentreX) / RadiusX;
        const double dy = (y - CentreY) / RadiusY;
        return dx * dx + dy * dy;
    }
    bool Contains(double x, double y) const { return Distance(x, y) <= 1.0; }
};

// The rim: a flat disc wider than the dome, its front and sides in shadow.
constexpr Ellipse Rim{15.0, 23.5, 13.0, 3.5};
constexpr double RimLitDistance = 0.8;
// The dome: a round top over straight sides that stand on the rim.
constexpr Ellipse DomeTop{15.0, 11.0, 8.0, 8.0};
constexpr double DomeLeft = 7.0;
constexpr double DomeRight = 23.0;
constexpr double DomeBottom = 23.5;
// The dome's right edge is in shadow.
constexpr double DomeShadeFrom = 21.0;
constexpr Ellipse Highlight{11.0, 12.0, 1.6, 5.5};
constexpr Ellipse Glint{18.5, 6.5, 1.3, 1.3};

bool IsInDome(double x, double y) {
    const bool inSides = x >= DomeLeft && x < DomeRight && y >= DomeTop.CentreY && y < DomeBottom;
    return inSides || DomeTop.Contains(x, y);
}

QColor GetPixelColour(int column, int row) {
    const double x = column + 0.5;
    const double y = row + 0.5;
    if (Glint.Contains(x, y)) {
        return Yellow;
    }
    if (Highlight.Contains(x, y)) {
        return Magenta;
    }
    if (IsInDome(x, y)) {
        return x >= DomeShadeFrom ? DarkRed : Red;
    }
    if (Rim.Contains(x, y)) {
        const bool lit = y <= Rim.CentreY && Rim.Distance(x, y) < RimLitDistance;
        return lit ? Red : DarkRed;
    }
    return row == PictureHeight - 1 ? Cyan : LightCyan;
}

} // namespace

QImage DrawBuiltInLedPicture() {
    QImage picture(PictureWidth, PictureHeight, QImage::Format_RGB888);
    for (int row = 0; row < PictureHeight; ++row) {
        for (int column = 0; column < PictureWidth; ++column) {
            picture.setPixelColor(column, row, GetPixelColour(column, row));
        }
    }
    return picture;
}

} // namespace panel
