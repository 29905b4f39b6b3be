#include "panel/ui/FrameControl.h"

#include <QFontMetrics>
#include <QPainter>

namespace panel {
namespace {

// From the frame's left edge to the caption, and the blank either side of it.
constexpr int CaptionIndent = 6;
constexpr int CaptionPadding = 2;

} // namespace

FrameControl::FrameControl(const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption) {}

void FrameControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int lineTop = metrics.height() / 2;

    // Etched: a shadow line with a light line inside and below it.
    const QRect border = rect().adjusted(0, lineTop, -1, -1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(border.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(border.adjusted(1, 1, 0, 0));

    const QRect captionBox(CaptionIndent, 0,
                           metrics.horizontalAdvance(caption_) + 2 * CaptionPadding,
                           metrics.height());
    painter.fillRect(captionBox, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(captionBox, Qt::AlignCenter, caption_);
}

} // namespace panel
