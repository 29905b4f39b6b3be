// The window's icon: the pot of the pictures drawn again at icon size, its spout, lid and
// window strip made bolder so that they survive 32 pixels, and reduced to a 16-colour palette
// of fifteen greys and a transparent ground.

#include "pot/ui/pictures/PotPictures.h"

#include "pot/ui/pictures/PotElements.h"

#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace pot {
namespace {

using pictures::SilverAcross;

constexpr int IconSize = 32;
constexpr int Oversampling = 4; // drawn at this multiple, then shrunk for smooth shading
constexpr int Greys = 15;
constexpr int Ground = 0; // the palette's transparent entry
// After shrinking, any pixel with alpha below 128 goes to the transparent entry, so the
// antialiased fringe is cut at about half opacity.
constexpr int OpaqueAlpha = 128;

// In icon pixels.
constexpr double Middle = 16.5;
constexpr double Half = 9.0;
constexpr double Shoulder = 13.0;
constexpr double Foot = 28.0;
constexpr double Dome = 6.0;
constexpr double Section = 0.25; // height over width of the round sections
const QColor Outline(24, 24, 28);

QRectF Round(double y, double radius) {
    // This works like RoundSection, but in icon units and with its own Section of 0.25; radius 9
    // gives a box 18 wide and 4.5 high.
    return {Middle - radius, y - radius * Section, 2.0 * radius, 2.0 * radius * Section};
}

void DrawIconBody(QPainter& painter) {
    // The body has straight sides from Shoulder to Foot, a bottom along the front half of the foot
    // section, and a straight top edge that the lid covers later.
    QPainterPath body(QPointF(Middle - Half, Shoulder));
    body.lineTo(Middle - Half, Foot);
    body.arcTo(Round(Foot, Half), 180.0, 180.0);
    body.lineTo(Middle + Half, Shoulder);
    body.closeSubpath();
    painter.setPen(QPen(Outline, 0.6));
    painter.setBrush(SilverAcross(Middle - Half, Middle + Half));
    painter.drawPath(body);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    // A white bar just left of centre runs from Shoulder + 4 to Foot - 2, that is y 17 to 26.
    painter.drawRect(QRectF(Middle - 3.5, Shoulder + 4.0, 1.5, Foot - Shoulder - 6.0));
    // The outline pen is set again because DrawIconLid draws its shapes with whatever pen is
    // current.
    painter.setPen(QPen(Outline, 0.6));
}

void DrawIconLid(QPainter& painter) {
    painter.setBrush(QColor(150, 152, 158));
    painter.drawRoundedRect(QRectF(Middle - Half - 2.0, Shoulder - 2.5, 2.0 * Half + 4.0, 2.5), 0.8,
                            0.8);
    QPainterPath dome(QPointF(Middle - Half - 0.5, Shoulder));
    // Both control points sit at Dome height, so the crown peaks at (13 + 3 × 6 + 3 × 6 + 13) / 8
    // = 7.75, not at 6.
    dome.cubicTo(Middle - Half - 0.5, Dome, Middle + Half + 0.5, Dome, Middle + Half + 0.5,
                 Shoulder);
    dome.closeSubpath();
    QRadialGradient shine(QPointF(Middle - 3.0, Dome + 2.5), 12.0);
    shine.setColorAt(0.0, QColor(255, 255, 255));
    shine.setColorAt(1.0, QColor(96, 98, 104));
    painter.setBrush(shine);
    painter.drawPath(dome);
    painter.setBrush(QColor(80, 82, 88));
    painter.drawEllipse(QPointF(Middle, Dome + 2.3), 3.5, 1.0);
}

void DrawIconSpout(QPainter& painter) {
    QPainterPath spout(QPointF(Middle - 4.0, Shoulder + 2.0));
    spout.quadTo(QPointF(Middle - 11.0, Shoulder + 2.0), QPointF(Middle - 11.5, Shoulder + 6.0));
    painter.strokePath(spout, QPen(Outline, 3.2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    // As with the pot's spout, a dark stroke 1.2 wider goes down first, so about 0.6 of outline
    // shows on each side of the light one.
    painter.strokePath(spout,
                       QPen(QColor(200, 202, 208), 2.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
}

QList<QRgb> IconPalette() {
    QList<QRgb> palette{qRgba(0, 0, 0, 0)};
    for (int grey = 0; grey < Greys; ++grey) {
        // The greys are spaced evenly using integer division: 0, 18, 36, and so on up to 255.
        const int level = grey * 255 / (Greys - 1);
        palette.append(qRgb(level, level, level));
    }
    return palette;
}

int PaletteIndex(QRgb colour) {
    if (qAlpha(colour) < OpaqueAlpha) {
        return Ground;
    }
    // An opaque pixel maps by the mean of its channels. A mean of 128 gives lround(128 × 14 / 255)
    // = 7, which is index 8, the grey at level 127.
    const double level = (qRed(colour) + qGreen(colour) + qBlue(colour)) / 3.0;
    return 1 + static_cast<int>(std::lround(level * (Greys - 1) / 255.0));
}

QImage SmoothPot() {
    QImage canvas(IconSize * Oversampling, IconSize * Oversampling,
                  QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(Oversampling, Oversampling);
        DrawIconBody(painter);
        DrawIconLid(painter);
        DrawIconSpout(painter);
    }
    // Smooth scaling averages each 4×4 block. Converting out of the premultiplied format gives
    // pixel() straight colour values for PaletteIndex.
    return canvas.scaled(IconSize, IconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage DrawPotIcon() {
    const QImage pot = SmoothPot();
    // Every pixel is written as a palette index, so the icon holds only those 16 entries.
    QImage icon(IconSize, IconSize, QImage::Format_Indexed8);
    icon.setColorTable(IconPalette());
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) {
            icon.setPixel(x, y, PaletteIndex(pot.pixel(x, y)));
        }
    }
    return icon;
}

} // namespace pot
