/*
 * Paints a raised tile: the grey face, light top and left edges, shadowed bottom and right edges,
 * then a black chip inset by ChipMargin with pins down both sides.
 */
#include "panel/ui/DeviceControlSquare.h"

#include <QColor>
#include <QPainter>

namespace panel {
namespace {

const QColor Face(192, 192, 192);
const QColor Light(255, 255, 255);
const QColor Shadow(128, 128, 128);
const QColor Chip(0, 0, 0);

constexpr int ChipMargin = 5;
constexpr int PinLength = 2;
constexpr int PinStep = 2;

} // namespace

DeviceControlSquare::DeviceControlSquare(QWidget* parent) : QWidget(parent) {}

void DeviceControlSquare::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect tile = rect();
    painter.fillRect(tile, Face);
    painter.setPen(Light);
    // QRect's right and bottom are the last pixels inside, so these lines lie on the tile's
    // outermost pixels.
    painter.drawLine(tile.topLeft(), tile.topRight());
    painter.drawLine(tile.topLeft(), tile.bottomLeft());
    painter.setPen(Shadow);
    painter.drawLine(tile.bottomLeft(), tile.bottomRight());
    painter.drawLine(tile.topRight(), tile.bottomRight());

    const QRect body = tile.adjusted(ChipMargin, ChipMargin, -ChipMargin, -ChipMargin);
    painter.fillRect(body, Chip);
    // For a 17 x 17 tile the body spans 5 to 11, so one-pixel pins lie on rows 5, 7, 9 and 11, in
    // columns 3-4 and 12-13.
    for (int y = body.top(); y <= body.bottom(); y += PinStep) {
        painter.fillRect(body.left() - PinLength, y, PinLength, 1, Chip);
        painter.fillRect(body.right() + 1, y, PinLength, 1, Chip);
    }
}

} // namespace panel
