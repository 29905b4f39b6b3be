// The seven pictures of the pot view, each a sequence of elements drawn back to front.

#include "pot/ui/pictures/PotPictures.h"

#include "pot/core/PotAppearance.h"
#include "pot/ui/pictures/PotElements.h"

#include <QPainter>

namespace pot {
namespace {

using namespace pictures;

// Each element paints over the ones before it, so the raised lid goes first and the body then
// covers whatever part of the lid overlaps it.
void DrawOpenPot(QPainter& painter) {
    DrawRaisedLid(painter);
    DrawBody(painter);
    DrawWindowStrip(painter);
    DrawOpenMouth(painter);
    DrawSpout(painter);
}

// Only the seven PotAppearance values draw anything. In the soaked picture the puddle goes under
// the closed pot, and the wet body goes over it.
void DrawScene(QPainter& painter, int appearance) {
    switch (appearance) {
    case PotClosed:
        DrawClosedPot(painter);
        break;
    case PotOpened:
        DrawOpenPot(painter);
        break;
    case PotFilling:
        DrawOpenPot(painter);
        DrawPouringKettle(painter);
        break;
    case PotSoaked:
        DrawPuddle(painter);
        DrawClosedPot(painter);
        DrawWetBody(painter);
        break;
    case PotDispensing:
        DrawClosedPot(painter);
        DrawCup(painter, true);
        DrawSpoutStream(painter);
        break;
    case PotDispensingDry:
        DrawClosedPot(painter);
        DrawCup(painter, false);
        DrawSputterWord(painter);
        break;
    case PotSteaming:
        DrawClosedPot(painter);
        DrawSteam(painter);
        DrawBubblingWords(painter);
        break;
    }
}

} // namespace

// Any value outside PotClosed to PotSteaming gives a null image before a canvas is made.
QImage DrawPotPicture(int appearance) {
    if (appearance < PotClosed || appearance > PotSteaming) {
        return {};
    }
    QImage canvas(CanvasWidth, CanvasHeight, QImage::Format_ARGB32_Premultiplied);
    // The pictures draw over an opaque black ground, so losing the alpha channel in the final
    // conversion changes nothing that is seen.
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        DrawScene(painter, appearance);
    }
    // The painter needs an ARGB32_Premultiplied surface for antialiased drawing, but the picture
    // is handed out as 24-bit RGB.
    return canvas.convertToFormat(QImage::Format_RGB888);
}

} // namespace pot
