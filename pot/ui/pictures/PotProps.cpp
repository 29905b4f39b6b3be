// The things brought to the pot: the kettle that fills it and the cup it fills.

#include "pot/ui/pictures/PotElements.h"

#include <QPainter>
#include <QTransform>

namespace pot::pictures {
namespace {

// The kettle is drawn upright around its own centre, spout to the left, then tilted into place.
const QPointF KettlePlace{172.0, 46.0};
// A negative angle turns the kettle anticlockwise on screen. This swings its left-pointing spout
// down towards the pot: the tip (-50, -12) maps to about (133.5, 80.1).
constexpr double KettleTiltDegrees = -55.0;
const QPointF KettleSpoutTip{-50.0, -12.0};
// From the tip at about (133.5, 80.1), the bend puts the curve's control point near (129.5, 96.1).
// The stream therefore leaves the spout falling almost straight down before it curves to the
// landing.
const QPointF StreamBend{-4.0, 16.0}; // from the spout tip, where the stream turns to fall
// The landing is set from RimY, so it stays just below the rim wherever the rim is.
const QPointF StreamLanding{122.0, RimY + 3.0};
constexpr double KettleStreamWidth = 6.0;

// The kettle's outline colour is also the colour of the handle's outer stroke.
const QColor KettleLine(112, 114, 122);

const QPointF CupMouth{62.0, 204.0};
constexpr double CupMouthRadius = 17.0;
constexpr double CupFootRadius = 14.0;
constexpr double CupHeight = 40.0;
// A section's half-height is its radius times 0.3. The mouth is 34 wide and 10.2 high.
constexpr double CupFlattening = 0.3;
// The inside of the mouth has radius 15, and the water has radius 13.
constexpr double CupWall = 2.0;
constexpr double SpoutStreamWidth = 4.0;

// This is the rectangle of an elliptical cross-section centred on the cup's axis at height y. For
// the foot at y 244 with radius 14, it is (48, 239.8, 28, 8.4).
QRectF CupSection(double y, double radius) {
    const double height = radius * CupFlattening;
    return {CupMouth.x() - radius, y - height, 2.0 * radius, 2.0 * height};
}

// The gradient is in the kettle's own upright coordinates, so it turns with the tilt. It darkens
// from the upper left towards the lower right.
QLinearGradient KettleWhite() {
    QLinearGradient white(-34.0, -20.0, 34.0, 20.0);
    white.setColorAt(0.0, QColor(255, 255, 255));
    white.setColorAt(0.5, QColor(238, 240, 244));
    white.setColorAt(1.0, QColor(176, 180, 188));
    return white;
}

// The wide dark stroke goes first and the narrower light one over it. This leaves a one-pixel
// outline on each side of the handle.
void DrawKettleHandle(QPainter& painter) {
    QPainterPath handle(QPointF(-14.0, -21.0));
    handle.cubicTo(-12.0, -44.0, 18.0, -44.0, 18.0, -21.0);
    painter.strokePath(handle, QPen(KettleLine, 7.0, Qt::SolidLine, Qt::RoundCap));
    painter.strokePath(handle, QPen(QColor(246, 247, 250), 5.0, Qt::SolidLine, Qt::RoundCap));
}

// The spout is drawn before the body so that the body covers the joint. The lid knob is drawn last
// so it sits on top of the body.
void DrawKettleBody(QPainter& painter) {
    QPolygonF spout;
    spout << QPointF(-27.0, 0.0) << QPointF(-52.0, -15.0) << QPointF(-48.0, -9.0)
          << QPointF(-28.0, 16.0);
    painter.setPen(QPen(KettleLine, 1.0));
    painter.setBrush(KettleWhite());
    painter.drawPolygon(spout);
    QPainterPath body(QPointF(-30.0, 22.0));
    body.lineTo(30.0, 22.0);
    body.cubicTo(34.0, 0.0, 24.0, -18.0, 12.0, -22.0);
    body.lineTo(-12.0, -22.0);
    body.cubicTo(-24.0, -18.0, -34.0, 0.0, -30.0, 22.0);
    painter.drawPath(body);
    painter.drawLine(QPointF(-20.0, -12.0), QPointF(20.0, -12.0));
    painter.setBrush(QColor(226, 228, 234));
    painter.drawEllipse(QPointF(0.0, -24.0), 6.0, 3.0);
}

} // namespace

// The stream and its ring are drawn in canvas coordinates before the kettle, so the kettle hides
// the stream's start. The tip is found with the same transform later given to the painter, so the
// stream begins exactly at the drawn spout.
void DrawPouringKettle(QPainter& painter) {
    QTransform tilt;
    tilt.translate(KettlePlace.x(), KettlePlace.y());
    tilt.rotate(KettleTiltDegrees);
    const QPointF tip = tilt.map(KettleSpoutTip);
    QPainterPath stream(tip);
    stream.quadTo(tip + StreamBend, StreamLanding);
    DrawWaterStream(painter, stream, KettleStreamWidth);
    painter.setPen(QPen(QColor(236, 248, 255), 1.0));
    painter.setBrush(Qt::NoBrush);
    // The ring is 15 across horizontally and has the Flattening proportion vertically.
    painter.drawEllipse(StreamLanding, 2.5 * KettleStreamWidth,
                        KettleStreamWidth * Flattening * 2.5);
    // With combine set to true, the tilt is added to whatever transform the painter already has.
    // restore undoes both the transform and the pen and brush.
    painter.save();
    painter.setTransform(tilt, true);
    DrawKettleHandle(painter);
    DrawKettleBody(painter);
    painter.restore();
}

// The handle is stroked first, so the body covers both of its ends.
void DrawCup(QPainter& painter, bool full) {
    // The foot is 40 below the mouth, at y 244.
    const double footY = CupMouth.y() + CupHeight;
    QPainterPath handle(QPointF(CupMouth.x() - CupMouthRadius + 1.0, CupMouth.y() + 8.0));
    handle.cubicTo(CupMouth.x() - CupMouthRadius - 12.0, CupMouth.y() + 8.0,
                   CupMouth.x() - CupMouthRadius - 10.0, CupMouth.y() + 30.0,
                   CupMouth.x() - CupFootRadius, CupMouth.y() + 30.0);
    painter.strokePath(handle, QPen(QColor(30, 30, 34), 6.0, Qt::SolidLine, Qt::RoundCap));
    painter.strokePath(handle, QPen(QColor(140, 142, 148), 4.0, Qt::SolidLine, Qt::RoundCap));

    // The outline runs down the left side and across the lower half of the foot ellipse (from 180°
    // through 270°). It then goes up the right side and over the upper half of the mouth ellipse
    // (from 0° through 90°).
    QPainterPath body(QPointF(CupMouth.x() - CupMouthRadius, CupMouth.y()));
    body.lineTo(CupMouth.x() - CupFootRadius, footY);
    body.arcTo(CupSection(footY, CupFootRadius), 180.0, 180.0);
    body.lineTo(CupMouth.x() + CupMouthRadius, CupMouth.y());
    body.arcTo(CupSection(CupMouth.y(), CupMouthRadius), 0.0, 180.0);
    body.closeSubpath();
    // The gradient spans the mouth width, from 45 to 79. It is lightest at 30%, which puts the
    // highlight left of centre.
    QLinearGradient grey(CupMouth.x() - CupMouthRadius, 0.0, CupMouth.x() + CupMouthRadius, 0.0);
    grey.setColorAt(0.0, QColor(74, 76, 80));
    grey.setColorAt(0.3, QColor(178, 180, 184));
    grey.setColorAt(1.0, QColor(60, 62, 66));
    painter.setPen(QPen(QColor(26, 26, 30), 1.0));
    painter.setBrush(grey);
    painter.drawPath(body);

    painter.setBrush(QColor(44, 45, 50));
    // The dark ellipse, with radius 15, shows the inside of the cup and leaves a 2-pixel rim.
    painter.drawEllipse(CupSection(CupMouth.y(), CupMouthRadius - CupWall));
    if (full) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(168, 212, 242));
        // The water is drawn 1 pixel lower, with radius 13 and no outline, so it sits inside the
        // dark opening.
        painter.drawEllipse(CupSection(CupMouth.y() + 1.0, CupMouthRadius - 2.0 * CupWall));
    }
}

// The stream is a straight line ending 1 below the mouth's centre, at (62, 205). In the scene the
// cup is drawn first, so the stream lies over the mouth.
void DrawSpoutStream(QPainter& painter) {
    QPainterPath stream(SpoutTip());
    stream.lineTo(CupMouth + QPointF(0.0, 1.0));
    DrawWaterStream(painter, stream, SpoutStreamWidth);
}

} // namespace pot::pictures
