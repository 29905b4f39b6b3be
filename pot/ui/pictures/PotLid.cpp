// The lid, closed on the body or swung up behind it, and the open mouth it leaves.

#include "pot/ui/pictures/PotElements.h"

#include <QPainter>
#include <QRadialGradient>

namespace pot::pictures {
namespace {

// This is 2 wider than BodyRadius, so the closed lid overhangs the body on each side.
constexpr double LidRadius = 56.0;
constexpr double LidOverhang = 2.0;
constexpr double DomeShoulder = 26.0;
constexpr double DomeCrownHalfWidth = 34.0;

const QPointF PanelCentre{CentreX - 4.0, LidTopY + 4.0};
constexpr double PanelRadius = 26.0;
const QPointF KnobCentre{CentreX - 14.0, LidTopY + 5.5};
constexpr double KnobRadius = 6.0;

constexpr double LugWidth = 14.0;
constexpr double LugHeight = 12.0;
constexpr double LugReach = 7.5; // how far a lug stands out past the lid's edge

// The raised lid: its outer edge, its inner face and the seal on that face.
const QPointF RaisedCentre{CentreX, 56.0};
constexpr double RaisedRadiusX = 57.0;
constexpr double RaisedRadiusY = 62.0;
constexpr double FaceInset = 5.0;
constexpr double SealInset = 15.0;
constexpr double SealWidth = 7.0;
constexpr double ValveRadius = 10.0;
constexpr double HingeHalfWidth = 18.0;

constexpr double MouthWall = 5.0;
constexpr double RedRingInset = 7.5;
constexpr double WaterInset = 10.0;
constexpr double WaterDrop = 2.5;

const QColor Seal(26, 26, 30);
const QColor RedRing(214, 38, 34);
const QColor WaterLight(196, 230, 248);
const QColor WaterDeep(128, 186, 228);

void DrawLug(QPainter& painter, double left) {
    // Each lug is shaded vertically, from light at its top to dark at the rim.
    QLinearGradient shade(0.0, RimY - LugHeight, 0.0, RimY);
    shade.setColorAt(0.0, QColor(214, 216, 222));
    shade.setColorAt(1.0, QColor(78, 80, 86));
    painter.setPen(QPen(QColor(36, 38, 42), 1.0));
    painter.setBrush(shade);
    // The rectangle reaches 2 below RimY, past where its gradient ends, so its bottom takes the
    // gradient's dark end colour.
    painter.drawRoundedRect(QRectF(left, RimY - LugHeight + 2.0, LugWidth, LugHeight), 3.0, 3.0);
}

QPainterPath DomeOutline() {
    const double left = CentreX - LidRadius;
    const double right = CentreX + LidRadius;
    QPainterPath dome;
    dome.moveTo(left, RimY);
    // Two cubics rise from the rim's ends through shoulders DomeShoulder above it and flatten into
    // a crown at LidTopY. The bottom edge is the front half of a section LidOverhang below the
    // rim, traced from right to left.
    dome.cubicTo(left, RimY - DomeShoulder, CentreX - DomeCrownHalfWidth, LidTopY, CentreX,
                 LidTopY);
    dome.cubicTo(CentreX + DomeCrownHalfWidth, LidTopY, right, RimY - DomeShoulder, right, RimY);
    dome.arcTo(RoundSection(CentreX, RimY + LidOverhang, LidRadius), 0.0, -180.0);
    dome.closeSubpath();
    return dome;
}

void DrawTopPanel(QPainter& painter) {
    QLinearGradient panel(PanelCentre.x() - PanelRadius, 0.0, PanelCentre.x() + PanelRadius, 0.0);
    panel.setColorAt(0.0, QColor(120, 124, 132));
    panel.setColorAt(1.0, QColor(66, 68, 74));
    painter.setPen(QPen(QColor(230, 232, 236, 200), 1.0));
    painter.setBrush(panel);
    // The panel and knob are flattened like the round sections. The knob uses 1.8 times the
    // flattening, giving a half-height of 6 × 0.396, about 2.4.
    painter.drawEllipse(PanelCentre, PanelRadius, PanelRadius * Flattening);
    painter.setPen(QPen(QColor(40, 40, 44), 1.0));
    painter.setBrush(QColor(196, 200, 208));
    painter.drawEllipse(KnobCentre, KnobRadius, KnobRadius * Flattening * 1.8);
}

void DrawSeal(QPainter& painter) {
    // The plate's bright centre is offset up and to the left, in line with the upper-left light of
    // SilverAcross.
    QRadialGradient plate(RaisedCentre + QPointF(-14.0, -18.0), RaisedRadiusY);
    plate.setColorAt(0.0, QColor(236, 238, 242));
    plate.setColorAt(1.0, QColor(132, 135, 142));
    painter.setPen(QPen(Seal, SealWidth));
    painter.setBrush(plate);
    // A 7-wide pen draws the seal ring along the edge of an ellipse with radii 42 by 47, and the
    // plate gradient fills the inside.
    painter.drawEllipse(RaisedCentre + QPointF(0.0, 2.0), RaisedRadiusX - SealInset,
                        RaisedRadiusY - SealInset);
    painter.setPen(QPen(QColor(50, 52, 58), 1.0));
    painter.setBrush(QColor(150, 153, 160));
    // The valve is a grey ellipse, slightly taller than wide, with a small dark hole drawn over
    // its middle.
    painter.drawEllipse(RaisedCentre + QPointF(0.0, 2.0), ValveRadius, ValveRadius * 1.1);
    painter.setBrush(Seal);
    painter.drawEllipse(RaisedCentre + QPointF(0.0, 2.0), ValveRadius / 3.0, ValveRadius / 3.0);
}

} // namespace

void DrawClosedLid(QPainter& painter) {
    // The lugs are drawn before the dome, which then hides their inner parts. The left lug spans x
    // 44.5 to 58.5, and the dome's edge is at 52.
    DrawLug(painter, CentreX - LidRadius - LugReach);
    DrawLug(painter, CentreX + LidRadius + LugReach - LugWidth);
    QRadialGradient dome(QPointF(CentreX - 22.0, LidTopY + 12.0), 82.0);
    dome.setColorAt(0.0, QColor(252, 252, 254));
    dome.setColorAt(0.25, QColor(214, 216, 221));
    dome.setColorAt(0.6, QColor(150, 153, 160));
    dome.setColorAt(1.0, QColor(70, 72, 78));
    // With no pen the dome has no outline; only the seam drawn below marks its lower edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(dome);
    painter.drawPath(DomeOutline());
    QPainterPath seam;
    // The seam traces the dome's bottom arc again as a dark line.
    seam.moveTo(CentreX - LidRadius, RimY + LidOverhang);
    seam.arcTo(RoundSection(CentreX, RimY + LidOverhang, LidRadius), 180.0, 180.0);
    painter.strokePath(seam, QPen(QColor(28, 28, 32), 1.5));
    DrawTopPanel(painter);
}

void DrawRaisedLid(QPainter& painter) {
    painter.setPen(QPen(QColor(30, 30, 34), 1.0));
    painter.setBrush(QColor(60, 62, 68));
    // The hinge block is drawn first, and the lid's outer ellipse then covers all of it except a
    // strip at the bottom, from about y 115 to 122.
    painter.drawRect(QRectF(CentreX - HingeHalfWidth, RimY - 22.0, 2.0 * HingeHalfWidth, 16.0));
    QLinearGradient edge = SilverAcross(CentreX - RaisedRadiusX, CentreX + RaisedRadiusX);
    painter.setBrush(edge);
    painter.drawEllipse(RaisedCentre, RaisedRadiusX, RaisedRadiusY);
    QRadialGradient face(RaisedCentre + QPointF(-20.0, -24.0), RaisedRadiusY * 1.3);
    face.setColorAt(0.0, QColor(222, 224, 228));
    face.setColorAt(1.0, QColor(104, 107, 114));
    painter.setBrush(face);
    // The face is inset 5 and moved 2 down, which leaves 7 of silver rim at the top but only 3 at
    // the bottom.
    painter.drawEllipse(RaisedCentre + QPointF(0.0, 2.0), RaisedRadiusX - FaceInset,
                        RaisedRadiusY - FaceInset);
    DrawSeal(painter);
}

void DrawOpenMouth(QPainter& painter) {
    // Three nested ellipses sit on the rim: the metal lip, the dark inner wall inset by MouthWall,
    // and a red ring inset 7.5 and moved 0.8 lower.
    const QRectF rim = RoundSection(CentreX, RimY, BodyRadius);
    painter.setPen(QPen(QColor(34, 36, 40), 1.0));
    painter.setBrush(SilverAcross(rim.left(), rim.right()));
    painter.drawEllipse(rim);
    const QRectF inside = RoundSection(CentreX, RimY, BodyRadius - MouthWall);
    QLinearGradient wall(0.0, inside.top(), 0.0, inside.bottom());
    wall.setColorAt(0.0, QColor(108, 110, 116));
    wall.setColorAt(1.0, QColor(24, 24, 28));
    painter.setBrush(wall);
    painter.drawEllipse(inside);
    painter.setPen(QPen(RedRing, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(RoundSection(CentreX, RimY + 0.8, BodyRadius - RedRingInset));
    QPainterPath insidePath;
    insidePath.addEllipse(inside);
    QPainterPath water;
    // The water ellipse's bottom, at about y 140.2, passes below the inner wall's bottom at about
    // 138.8. Intersecting with the inside ellipse cuts off that overhang.
    water.addEllipse(RoundSection(CentreX, RimY + WaterDrop, BodyRadius - WaterInset));
    QLinearGradient blue(CentreX - BodyRadius, 0.0, CentreX + BodyRadius, 0.0);
    blue.setColorAt(0.0, WaterDeep);
    blue.setColorAt(0.35, WaterLight);
    blue.setColorAt(1.0, WaterDeep);
    painter.fillPath(water.intersected(insidePath), blue);
}

} // namespace pot::pictures
