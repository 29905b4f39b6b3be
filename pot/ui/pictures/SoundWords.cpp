// The red hand-lettered sound words: katakana drawn as brush strokes, each glyph a few strokes
// in a unit box, jittered and slanted so that no two copies are quite alike.

#include "pot/ui/pictures/PotElements.h"
#include "pot/ui/pictures/SeededRandom.h"

#include <QPainter>
#include <QPolygonF>

#include <vector>

namespace pot::pictures {
namespace {

using Glyph = std::vector<QPolygonF>;

const QColor Ink(222, 30, 28);
constexpr double StrokeShare = 0.15; // stroke width over glyph size
constexpr double Advance = 1.02;     // glyph pitch over glyph size
constexpr double Slant = -0.22;
constexpr double Jitter = 0.035;

constexpr unsigned SputterSeed = 6;
const QPointF SputterPlace{6.0, 139.0};
constexpr double SputterSize = 15.0;
constexpr double SputterTilt = -6.0;

constexpr unsigned BubblingSeed = 7;
constexpr double BubblingSize = 12.0;

struct Placing {
    QPointF topLeft;
    double tiltDegrees;
};

// Three above the pot, then beside it on the left and right, then two below it.
const Placing BubblingPlaces[] = {
    {{12.0, 26.0}, -8.0},   {{156.0, 18.0}, 6.0},  {{150.0, 66.0}, -4.0}, {{6.0, 172.0}, 5.0},
    {{174.0, 148.0}, -7.0}, {{34.0, 262.0}, -3.0}, {{128.0, 272.0}, 8.0},
};

Glyph Su() {
    return {QPolygonF{{0.16, 0.14}, {0.84, 0.14}, {0.52, 0.58}, {0.08, 0.92}},
            QPolygonF{{0.5, 0.58}, {0.92, 0.94}}};
}

Glyph Ka() {
    return {QPolygonF{{0.08, 0.32}, {0.86, 0.32}, {0.8, 0.92}, {0.62, 0.8}},
            QPolygonF{{0.46, 0.04}, {0.4, 0.56}, {0.1, 0.96}}};
}

Glyph SmallTsu() {
    return {QPolygonF{{0.14, 0.46}, {0.24, 0.66}}, QPolygonF{{0.4, 0.42}, {0.48, 0.62}},
            QPolygonF{{0.82, 0.42}, {0.72, 0.76}, {0.34, 1.0}}};
}

Glyph Bo() {
    return {
        QPolygonF{{0.02, 0.36}, {0.76, 0.36}}, QPolygonF{{0.39, 0.08}, {0.39, 0.98}, {0.28, 0.9}},
        QPolygonF{{0.2, 0.56}, {0.02, 0.84}},  QPolygonF{{0.58, 0.56}, {0.78, 0.82}},
        QPolygonF{{0.76, 0.0}, {0.82, 0.18}},  QPolygonF{{0.92, -0.04}, {0.98, 0.14}}};
}

Glyph Ko() {
    return {QPolygonF{{0.12, 0.2}, {0.84, 0.2}, {0.84, 0.88}},
            QPolygonF{{0.12, 0.86}, {0.9, 0.86}}};
}

// One stroke through its points, its corners softened as a brush softens them.
QPainterPath BrushStroke(const QPolygonF& points) {
    QPainterPath stroke(points.front());
    for (qsizetype i = 1; i + 1 < points.size(); ++i) {
        stroke.quadTo(points[i], (points[i] + points[i + 1]) / 2.0);
    }
    stroke.lineTo(points.back());
    return stroke;
}

// A stroke of the unit box set at origin in glyphs of the given size, its points shaken a little.
QPolygonF HandStroke(const QPolygonF& unitStroke, QPointF origin, double size, Speckle& speckle) {
    QPolygonF stroke;
    for (const QPointF& point : unitStroke) {
        const QPointF shaken(point.x() + Jitter * speckle.Centred(),
                             point.y() + Jitter * speckle.Centred());
        stroke << origin + size * shaken;
    }
    return stroke;
}

void DrawWord(QPainter& painter, const std::vector<Glyph>& word, const Placing& placing,
              double size, Speckle& speckle) {
    painter.save();
    painter.translate(placing.topLeft);
    painter.rotate(placing.tiltDegrees);
    painter.shear(Slant, 0.0);
    const QPen pen(Ink, StrokeShare * size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (std::size_t index = 0; index < word.size(); ++index) {
        const QPointF origin(Advance * size * static_cast<double>(index), 0.0);
        for (const QPolygonF& unitStroke : word[index]) {
            painter.strokePath(BrushStroke(HandStroke(unitStroke, origin, size, speckle)), pen);
        }
    }
    painter.restore();
}

} // namespace

void DrawSputterWord(QPainter& painter) {
    Speckle speckle(SputterSeed);
    DrawWord(painter, {Su(), Ka(), SmallTsu()}, {SputterPlace, SputterTilt}, SputterSize, speckle);
}

void DrawBubblingWords(QPainter& painter) {
    Speckle speckle(BubblingSeed);
    const std::vector<Glyph> boko{Bo(), Ko()};
    for (const Placing& placing : BubblingPlaces) {
        DrawWord(painter, boko, placing, BubblingSize, speckle);
    }
}

} // namespace pot::pictures
