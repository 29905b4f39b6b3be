#pragma once
// The elements of the pot pictures. Each draws itself in place on the 200 × 300 canvas, so that
// a picture is a sequence of element calls, back to front.

#include <QLinearGradient>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace pot::pictures {

inline constexpr int CanvasWidth = 200;
inline constexpr int CanvasHeight = 300;

// Where the pot stands. The pot is seen slightly from above, so its round sections show as
// ellipses Flattening times as high as they are wide.
inline constexpr double CentreX = 108.0;
inline constexpr double BodyRadius = 54.0;
inline constexpr double Flattening = 0.22;
inline constexpr double RimY = 128.0;  // centre of the body's top ellipse
inline constexpr double BaseY = 229.0; // centre of the body's bottom ellipse
inline constexpr double LidTopY = 90.0;

// The bounding box of a round section of the given radius, centred on (x, y).
QRectF RoundSection(double x, double y, double radius);
// The silver of the metal across a round part from its left to its right edge, lit from the
// upper left.
QLinearGradient SilverAcross(double left, double right);
// The outline of the body from its top ellipse to its bottom.
QPainterPath BodyOutline();

void DrawBody(QPainter& painter);
void DrawWindowStrip(QPainter& painter);
void DrawSpout(QPainter& painter);
// Where the water leaves the spout.
QPointF SpoutTip();
void DrawClosedLid(QPainter& painter);
// The lid swung up and back, standing behind the body with its inner face to the viewer.
void DrawRaisedLid(QPainter& painter);
// The open top of the body with the water inside.
void DrawOpenMouth(QPainter& painter);
// The closed pot of the first picture, whole.
void DrawClosedPot(QPainter& painter);

// Pours from the upper right into the open mouth.
void DrawPouringKettle(QPainter& painter);
// The cup at the pot's front left under the spout; full shows water inside it.
void DrawCup(QPainter& painter, bool full);
// Falling water of the given width along a centre line.
void DrawWaterStream(QPainter& painter, const QPainterPath& centreLine, double width);
void DrawSpoutStream(QPainter& painter);
void DrawPuddle(QPainter& painter);
void DrawWetBody(QPainter& painter);
void DrawSteam(QPainter& painter);

// The dry sputter beside the spout.
void DrawSputterWord(QPainter& painter);
// The seven bubbling words around the pot.
void DrawBubblingWords(QPainter& painter);

} // namespace pot::pictures
