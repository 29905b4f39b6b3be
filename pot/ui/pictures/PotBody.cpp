// The body of the pot: the silver cylinder, its window strip and its spout.

#include "pot/ui/pictures/PotElements.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace pot::pictures {
namespace {

constexpr double BaseBandHeight = 10.0;
constexpr double ShoulderDrop = 7.0;

// The strip sits a little right of the front, which is turned to the left.
constexpr double StripFromDegrees = -21.0;
constexpr double StripToDegrees = -14.0;
constexpr double StripTopDrop = 22.0;
constexpr double StripBottomRise = 16.0;
constexpr int StripMarks = 4;

const QPointF SpoutRoot{79.0, 147.0};
const QPointF SpoutBend{67.0, 150.0};
const QPointF SpoutEnd{64.0, 157.0};
constexpr double SpoutWidth = 6.0;

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// The x of the body's surface at an angle from the viewer, negative to the left.
double SurfaceX(double degrees) {
    // At 0 degrees this gives CentreX. At -21 degrees, sin is about -0.358, so x is 108 - 19.35,
    // about 88.65.
    return CentreX + BodyRadius * std::sin(Radians(degrees));
}

// How far the body's front surface at that angle lies below the centre of its section.
double SurfaceDrop(double degrees) {
    // At 0 degrees the drop is 54 × 0.22 = 11.88, the very front of the ellipse; at -21 degrees it
    // shrinks to about 11.09.
    return BodyRadius * Flattening * std::cos(Radians(degrees));
}

// Starting at the left end and sweeping +180 degrees in Qt's counter-clockwise sense passes
// through the bottom of the ellipse, which traces the lower, front half of the section.
QPainterPath FrontArc(double y, double radius) {
    QPainterPath arc;
    arc.moveTo(CentreX - radius, y);
    arc.arcTo(RoundSection(CentreX, y, radius), 180.0, 180.0);
    return arc;
}

// The plastic foot of the body, darker than the metal above it.
void DrawBaseBand(QPainter& painter) {
    const double left = CentreX - BodyRadius;
    const double top = BaseY - BaseBandHeight;
    // The band is the top section's front arc, then a line down the right side, then the bottom
    // section's front arc traced back from right to left (sweep -180). This closes the curved
    // strip between the two arcs.
    QPainterPath band;
    band.moveTo(left, top);
    band.arcTo(RoundSection(CentreX, top, BodyRadius), 180.0, 180.0);
    band.lineTo(CentreX + BodyRadius, BaseY);
    band.arcTo(RoundSection(CentreX, BaseY, BodyRadius), 0.0, -180.0);
    band.closeSubpath();
    // The translucent black darkens the silver that DrawBody has already laid down, so the band
    // must be drawn after the body fill.
    painter.fillPath(band, QColor(0, 0, 0, 120));
    painter.strokePath(FrontArc(top, BodyRadius), QPen(QColor(235, 238, 242, 140), 1.0));
}

void DrawShoulder(QPainter& painter) {
    // A dark line with a lighter one 1.5 below it makes a groove just under the rim.
    painter.strokePath(FrontArc(RimY + ShoulderDrop, BodyRadius),
                       QPen(QColor(40, 40, 44, 150), 1.2));
    painter.strokePath(FrontArc(RimY + ShoulderDrop + 1.5, BodyRadius),
                       QPen(QColor(240, 242, 246, 110), 1.0));
}

} // namespace

QRectF RoundSection(double x, double y, double radius) {
    // For example, radius 54 gives a box 108 wide and 23.76 high, centred on (x, y).
    const double height = radius * Flattening;
    return {x - radius, y - height, 2.0 * radius, 2.0 * height};
}

QLinearGradient SilverAcross(double left, double right) {
    // The gradient varies only along x, so the shading is the same at every height; beyond left
    // and right it is padded with the end colours.
    QLinearGradient silver(left, 0.0, right, 0.0);
    silver.setColorAt(0.0, QColor(58, 60, 66));
    silver.setColorAt(0.12, QColor(132, 135, 142));
    silver.setColorAt(0.3, QColor(236, 238, 242));
    silver.setColorAt(0.42, QColor(196, 199, 205));
    silver.setColorAt(0.7, QColor(118, 121, 128));
    silver.setColorAt(0.9, QColor(62, 64, 70));
    silver.setColorAt(1.0, QColor(112, 115, 122));
    return silver;
}

QPainterPath BodyOutline() {
    const double left = CentreX - BodyRadius;
    const double right = CentreX + BodyRadius;
    QPainterPath outline;
    // The path runs down the left side, along the bottom ellipse's front half, and up the right
    // side. It then goes over the top ellipse's back half (start 0, sweep +180), so the whole rim
    // ellipse shows at the top.
    outline.moveTo(left, RimY);
    outline.lineTo(left, BaseY);
    outline.arcTo(RoundSection(CentreX, BaseY, BodyRadius), 180.0, 180.0);
    outline.lineTo(right, RimY);
    outline.arcTo(RoundSection(CentreX, RimY, BodyRadius), 0.0, 180.0);
    outline.closeSubpath();
    return outline;
}

void DrawBody(QPainter& painter) {
    const QPainterPath outline = BodyOutline();
    painter.fillPath(outline, SilverAcross(CentreX - BodyRadius, CentreX + BodyRadius));
    // A vertical overlay, from clear at the rim to alpha 70 at the base, darkens the body downward
    // on top of the sideways silver.
    QLinearGradient dusk(0.0, RimY, 0.0, BaseY);
    dusk.setColorAt(0.0, QColor(0, 0, 0, 0));
    dusk.setColorAt(1.0, QColor(0, 0, 0, 70));
    painter.fillPath(outline, dusk);
    // The shoulder and base band are stroked after both fills so that they lie on top.
    DrawShoulder(painter);
    DrawBaseBand(painter);
}

void DrawWindowStrip(QPainter& painter) {
    const double left = SurfaceX(StripFromDegrees);
    const double right = SurfaceX(StripToDegrees);
    // Top and bottom both use the drop at the strip's left angle, so the strip is an upright
    // rectangle. It spans roughly x 88.65 to 94.94 and y 161.1 to 224.1.
    const double top = RimY + StripTopDrop + SurfaceDrop(StripFromDegrees);
    const double bottom = BaseY - StripBottomRise + SurfaceDrop(StripFromDegrees);
    const QRectF strip(left, top, right - left, bottom - top);
    QLinearGradient glass(left, 0.0, right, 0.0);
    glass.setColorAt(0.0, QColor(205, 208, 214));
    glass.setColorAt(0.4, QColor(255, 255, 255));
    glass.setColorAt(1.0, QColor(222, 225, 230));
    painter.setPen(QPen(QColor(52, 54, 60), 1.0));
    painter.setBrush(glass);
    painter.drawRoundedRect(strip, 2.0, 2.0);
    painter.setPen(QPen(QColor(120, 124, 132), 1.0));
    for (int mark = 1; mark <= StripMarks; ++mark) {
        // The marks split the height into StripMarks + 1 equal parts, so the four marks sit at 1/5
        // to 4/5 of the strip, each 2 long near its right edge.
        const double y = top + strip.height() * mark / (StripMarks + 1);
        painter.drawLine(QPointF(right - 3.0, y), QPointF(right - 1.0, y));
    }
}

void DrawSpout(QPainter& painter) {
    painter.setPen(QPen(QColor(40, 42, 48), 1.0));
    painter.setBrush(SilverAcross(SpoutRoot.x() - 9.0, SpoutRoot.x() + 9.0));
    // A rounded block straddling the root covers the place where the nozzle meets the body.
    painter.drawRoundedRect(QRectF(SpoutRoot.x() - 8.0, SpoutRoot.y() - 7.0, 16.0, 12.0), 4.0, 4.0);
    QPainterPath nozzle(SpoutRoot);
    nozzle.quadTo(SpoutBend, SpoutEnd);
    // The nozzle is stroked twice: first a dark pen 2 wider, then the silver, which leaves a
    // 1-pixel outline on each side. Flat caps keep the ends square to the curve.
    painter.strokePath(nozzle, QPen(QColor(34, 36, 40), SpoutWidth + 2.0, Qt::SolidLine,
                                    Qt::FlatCap, Qt::RoundJoin));
    painter.strokePath(nozzle, QPen(QBrush(SilverAcross(SpoutEnd.x() - 4.0, SpoutRoot.x())),
                                    SpoutWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 24));
    // A flat dark ellipse at the end marks the nozzle's opening.
    painter.drawEllipse(SpoutEnd, SpoutWidth / 2.0, 1.3);
}

QPointF SpoutTip() {
    // The point is 1.5 below the opening, just past the ellipse's 1.3 half-height, so a stream
    // starts beneath it.
    return SpoutEnd + QPointF(0.0, 1.5);
}

void DrawClosedPot(QPainter& painter) {
    // Parts are drawn back to front: the body, the strip on its surface, the lid over the rim, and
    // then the spout in front.
    DrawBody(painter);
    DrawWindowStrip(painter);
    DrawClosedLid(painter);
    DrawSpout(painter);
}

} // namespace pot::pictures
