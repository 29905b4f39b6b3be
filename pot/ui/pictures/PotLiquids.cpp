// Water and steam: the streams, the puddle, the wet body and the rising steam.

#include "pot/ui/pictures/PotElements.h"
#include "pot/ui/pictures/SeededRandom.h"

#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace pot::pictures {
namespace {

const QColor WaterEdge(70, 128, 188);
const QColor WaterPale(172, 216, 246);
const QColor WaterGlint(236, 248, 255, 170);

// Each drawing function below builds its own Speckle from its own fixed seed instead of sharing
// one.
constexpr unsigned PuddleSeed = 4;
const QPointF PuddleCentre{100.0, 268.0};
constexpr double PuddleRadiusX = 97.0;
constexpr double PuddleRadiusY = 46.0;
constexpr double PuddleWobble = 0.035;
constexpr int OutlinePoints = 96;
const QPointF RippleCentre{CentreX, BaseY + 8.0};
constexpr double RippleFlattening = 0.34;
constexpr int Ripples = 5;
constexpr double RippleStep = 10.0;
constexpr double RippleWobble = 0.02;
constexpr int Glints = 9;
constexpr double ReflectionDepth = 40.0;

constexpr unsigned WetSeed = 5;
constexpr double WetHeight = 46.0;
constexpr int Drops = 26;
constexpr int Runs = 6;

constexpr unsigned SteamSeed = 7;
constexpr int SteamSpecks = 1800;
constexpr int SteamPuffs = 28;
constexpr double SteamFootHalfWidth = 12.0;
constexpr double SteamSpread = 0.42; // widening per row risen
constexpr double SteamSway = 6.0;
constexpr double SteamSwayRows = 18.0;

// An ellipse whose edge wanders a little, as spilt water does.
QPainterPath WavyEllipse(QPointF centre, double radiusX, double radiusY, double wobble,
                         Speckle& speckle) {
    // Two phases are drawn before the outline so that each ellipse gets its own pair.
    const double phase1 = speckle.Between(0.0, 2.0 * std::numbers::pi);
    const double phase2 = speckle.Between(0.0, 2.0 * std::numbers::pi);
    QPainterPath path;
    // The loop includes OutlinePoints, so the last point, at t = 2π, lands on the first one.
    for (int i = 0; i <= OutlinePoints; ++i) {
        const double t = 2.0 * std::numbers::pi * i / OutlinePoints;
        // Five and eleven waves run round the edge. With PuddleWobble 0.035 the radius changes by
        // at most 1.6 × 0.035 = 5.6%, about 5.4 on the 97 radius.
        const double scale =
            1.0 + wobble * std::sin(5.0 * t + phase1) + 0.6 * wobble * std::sin(11.0 * t + phase2);
        const QPointF point =
            centre + QPointF(radiusX * scale * std::cos(t), radiusY * scale * std::sin(t));
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    path.closeSubpath();
    return path;
}

void DrawRipples(QPainter& painter, Speckle& speckle) {
    for (int ring = 1; ring <= Ripples; ++ring) {
        // The rings grow outward from the body's radius in steps of 10: 64, 74, 84, 94 and 104.
        const double radius = BodyRadius + ring * RippleStep;
        const QPainterPath ripple =
            WavyEllipse(RippleCentre, radius, radius * RippleFlattening, RippleWobble, speckle);
        // Each ring fades by 30 more, so ring 1 strokes at alphas 170 and 200, and ring 5 at 50
        // and 80.
        const int fade = 30 * ring;
        // A dark copy 1.5 lower, under a light one, gives each ripple a shaded edge.
        painter.strokePath(ripple.translated(0.0, 1.5),
                           QPen(QColor(60, 112, 176, 200 - fade), 1.0));
        painter.strokePath(ripple, QPen(QColor(226, 244, 255, 230 - fade), 1.0));
    }
}

void DrawGlints(QPainter& painter, Speckle& speckle) {
    painter.setPen(QPen(WaterGlint, 1.2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    for (int glint = 0; glint < Glints; ++glint) {
        const QPointF at(speckle.Between(12.0, 188.0), speckle.Between(252.0, 296.0));
        const double length = speckle.Between(6.0, 14.0);
        // Qt arc angles are in sixteenths of a degree, so each glint covers 20 to 160 degrees, the
        // upper part of a flat ellipse 4 high.
        painter.drawArc(QRectF(at.x() - length, at.y() - 2.0, 2.0 * length, 4.0), 20 * 16,
                        140 * 16);
    }
}

// The pot's silver mirrored faintly in the water below its foot.
void DrawReflection(QPainter& painter) {
    const double left = CentreX - BodyRadius;
    const double right = CentreX + BodyRadius;
    const double end = BaseY + ReflectionDepth;
    QPolygonF mirrored;
    mirrored << QPointF(left + 2.0, BaseY) << QPointF(left + 12.0, end)
             << QPointF(right - 12.0, end) << QPointF(right - 2.0, BaseY);
    // The fade starts at the front of the bottom ellipse, y ≈ 240.9, and is clear by y 269. Above
    // that start the polygon keeps the full alpha of 110.
    QLinearGradient fade(0.0, BaseY + BodyRadius * Flattening, 0.0, end);
    fade.setColorAt(0.0, QColor(214, 220, 230, 110));
    fade.setColorAt(1.0, QColor(214, 220, 230, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fade);
    painter.drawPolygon(mirrored);
}

double SteamHalfWidth(double y) {
    // The steam widens upward. It is 12 each side at the lid top, and at y 0 it is 12 + 90 × 0.42
    // = 49.8.
    return SteamFootHalfWidth + (LidTopY - y) * SteamSpread;
}

double SteamCentre(double y) {
    // The centre sways up to 6 either side of CentreX, with one full sway every 2π × 18 ≈ 113
    // rows.
    return CentreX + SteamSway * std::sin(y / SteamSwayRows);
}

// The soft clouds that give the column its body.
void DrawSteamPuffs(QPainter& painter, Speckle& speckle) {
    for (int puff = 0; puff < SteamPuffs; ++puff) {
        // Each puff is a radial fade to clear, placed between the canvas top and the lid top, so
        // overlapping puffs build up softly.
        const double y = speckle.Between(0.0, LidTopY);
        const double radius = SteamHalfWidth(y) * speckle.Between(0.6, 1.0);
        const QPointF at(SteamCentre(y) + 0.4 * SteamHalfWidth(y) * speckle.Centred(), y);
        QRadialGradient cloud(at, radius);
        cloud.setColorAt(0.0, QColor(176, 178, 184, 90));
        cloud.setColorAt(1.0, QColor(170, 172, 178, 0));
        painter.setBrush(cloud);
        painter.drawEllipse(at, radius, radius);
    }
}

void DrawSteamSpecks(QPainter& painter, Speckle& speckle) {
    for (int speck = 0; speck < SteamSpecks; ++speck) {
        // The specks run to 4 below LidTopY, a little lower than the puffs reach.
        const double y = speckle.Between(0.0, LidTopY + 4.0);
        const QPointF at(SteamCentre(y) + SteamHalfWidth(y) * speckle.Centred(), y);
        const int grey = static_cast<int>(speckle.Between(120.0, 235.0));
        painter.setBrush(QColor(grey, grey, grey, static_cast<int>(speckle.Between(60.0, 200.0))));
        const double size = speckle.Between(0.4, 1.1);
        painter.drawEllipse(at, size, size);
    }
}

// The water taken up by the lower body, deepest at the foot.
void DrawSoaking(QPainter& painter) {
    const double wetTop = BaseY - WetHeight;
    // The soak runs down to the front of the bottom ellipse. The clip set in DrawWetBody trims the
    // rectangle to the body's outline.
    const double bottom = BaseY + BodyRadius * Flattening;
    QLinearGradient soak(0.0, wetTop, 0.0, bottom);
    soak.setColorAt(0.0, QColor(110, 170, 230, 0));
    soak.setColorAt(1.0, QColor(110, 170, 230, 130));
    painter.fillRect(QRectF(CentreX - BodyRadius, wetTop, 2.0 * BodyRadius, bottom - wetTop), soak);
}

void DrawRunsAndDrops(QPainter& painter, Speckle& speckle) {
    const double wetTop = BaseY - WetHeight;
    painter.setPen(QPen(QColor(226, 244, 255, 90), 1.0, Qt::SolidLine, Qt::RoundCap));
    for (int run = 0; run < Runs; ++run) {
        // Runs stay at least 6 in from each side and start at least 12 above BaseY.
        const double x = speckle.Between(CentreX - BodyRadius + 6.0, CentreX + BodyRadius - 6.0);
        const double top = speckle.Between(wetTop, BaseY - 12.0);
        painter.drawLine(QPointF(x, top), QPointF(x, top + speckle.Between(6.0, 16.0)));
    }
    painter.setPen(QPen(QColor(50, 96, 150, 120), 0.6));
    painter.setBrush(QColor(214, 238, 255, 150));
    for (int drop = 0; drop < Drops; ++drop) {
        const QPointF at(speckle.Between(CentreX - BodyRadius + 3.0, CentreX + BodyRadius - 3.0),
                         speckle.Between(wetTop, BaseY + 6.0));
        const double size = speckle.Between(0.6, 1.4);
        painter.drawEllipse(at, size, size * 1.5);
    }
}

} // namespace

void DrawWaterStream(QPainter& painter, const QPainterPath& centreLine, double width) {
    // Three strokes build the stream: a wider dark edge, the pale body, and a thin glint shifted
    // left by a fifth of the width.
    painter.strokePath(centreLine, QPen(WaterEdge, width + 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.strokePath(centreLine, QPen(WaterPale, width, Qt::SolidLine, Qt::RoundCap));
    painter.strokePath(centreLine.translated(-width / 5.0, 0.0),
                       QPen(WaterGlint, width / 3.0, Qt::SolidLine, Qt::RoundCap));
}

void DrawPuddle(QPainter& painter) {
    // The outline, ripples and glints all draw from this one speckle, so the order of the calls
    // below decides which values each of them gets.
    Speckle speckle(PuddleSeed);
    const QPainterPath puddle =
        WavyEllipse(PuddleCentre, PuddleRadiusX, PuddleRadiusY, PuddleWobble, speckle);
    QRadialGradient water(RippleCentre, PuddleRadiusX);
    water.setColorAt(0.0, QColor(170, 214, 244));
    water.setColorAt(1.0, QColor(100, 156, 212));
    painter.fillPath(puddle, water);
    // save and restore keep the clip to the reflection, ripples and glints, so the rim stroke
    // afterward is drawn unclipped.
    painter.save();
    painter.setClipPath(puddle);
    DrawReflection(painter);
    DrawRipples(painter, speckle);
    DrawGlints(painter, speckle);
    painter.restore();
    painter.strokePath(puddle, QPen(QColor(206, 234, 252, 200), 1.2));
}

void DrawWetBody(QPainter& painter) {
    Speckle speckle(WetSeed);
    painter.save();
    // The soaking, runs and drops are clipped to the body's outline; the waterline after restore
    // is not.
    painter.setClipPath(BodyOutline());
    DrawSoaking(painter);
    DrawRunsAndDrops(painter, speckle);
    painter.restore();
    QPainterPath waterline;
    // The waterline is a front arc just outside the body, 1 wider and 2 lower than the bottom
    // section.
    waterline.moveTo(CentreX - BodyRadius - 1.0, BaseY + 2.0);
    waterline.arcTo(RoundSection(CentreX, BaseY + 2.0, BodyRadius + 1.0), 180.0, 180.0);
    painter.strokePath(waterline, QPen(QColor(220, 242, 255, 200), 1.4));
}

void DrawSteam(QPainter& painter) {
    Speckle speckle(SteamSeed);
    // With no pen, puffs and specks are filled only. The puffs go first, so the specks lie over
    // them.
    painter.setPen(Qt::NoPen);
    DrawSteamPuffs(painter, speckle);
    DrawSteamSpecks(painter, speckle);
}

} // namespace pot::pictures
