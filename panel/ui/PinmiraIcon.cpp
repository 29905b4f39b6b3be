#include "panel/ui/PinmiraIcon.h"

#include <QColor>
#include <QPainter>
#include <QRect>

namespace panel {
namespace {

constexpr int IconSize = 32;

// Colours of the standard 16-colour palette.
const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Grey(192, 192, 192);
const QColor DarkGrey(128, 128, 128);
const QColor Navy(0, 0, 128);
const QColor Green(0, 255, 0);

// Filled with the face colour, lit along the top and left, in shadow along the bottom and
// right, outlined in black.
void DrawRaisedBox(QPainter& painter, const QRect& box, const QColor& face) {
    painter.fillRect(box, Black);
    const QRect inside = box.adjusted(1, 1, -1, -1);
    painter.fillRect(inside, DarkGrey);
    painter.fillRect(inside.adjusted(0, 0, -1, -1), White);
    painter.fillRect(inside.adjusted(1, 1, -1, -1), face);
}

void DrawCase(QPainter& painter) {
    const QRect tower(3, 1, 16, 29);
    DrawRaisedBox(painter, tower, Grey);
    // Two drive bays and the power lamp.
    painter.fillRect(QRect(6, 5, 10, 2), DarkGrey);
    painter.fillRect(QRect(6, 9, 10, 2), DarkGrey);
    painter.fillRect(QRect(6, 6, 10, 1), Black);
    painter.fillRect(QRect(6, 10, 10, 1), Black);
    painter.fillRect(QRect(6, 25, 2, 2), Green);
}

void DrawWindow(QPainter& painter) {
    const QRect frame(12, 14, 18, 15);
    painter.fillRect(frame, Black);
    painter.fillRect(frame.adjusted(1, 1, -1, -1), White);
    painter.fillRect(QRect(13, 15, 16, 3), Navy);
    painter.fillRect(QRect(26, 16, 2, 1), White);
    // Lines of text in the window.
    for (int row = 20; row <= 26; row += 3) {
        painter.fillRect(QRect(15, row, 11, 1), DarkGrey);
    }
}

} // namespace

QImage DrawPinmiraIcon() {
    QImage icon(IconSize, IconSize, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    DrawCase(painter);
    DrawWindow(painter);
    return icon;
}

} // namespace panel
