/*
 * Checks the two pictures the panel draws in code: the LED picture shown before the first port 4
 * write, and the window icon. The checks cover size, depth, chosen pixel colours and the set of
 * colours used, not an exact image.
 */
#include "panel/ui/BuiltInLedPicture.h"
#include "panel/ui/PinmiraIcon.h"

#include <QColor>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Gathers every distinct pixel value, alpha included, so tests can ask whether a colour appears
// anywhere in the image.
QSet<QRgb> GetColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours;
}

TEST(BuiltInLedPicture, IsA24BitLitRedLedOnCyan) {
    const QImage led = panel::DrawBuiltInLedPicture();
    EXPECT_EQ(led.size(), QSize(30, 29));
    EXPECT_EQ(led.depth(), 24);
    EXPECT_EQ(led.pixelColor(0, 0), QColor(128, 255, 255));
    // (29, 27) is the far corner just above the bottom row; the bottom row, y = 28, is checked
    // separately for a different cyan.
    EXPECT_EQ(led.pixelColor(29, 27), QColor(128, 255, 255));
    for (int x = 0; x < led.width(); ++x) {
        EXPECT_EQ(led.pixelColor(x, 28), QColor(0, 255, 255)) << x;
    }
    const QSet<QRgb> colours = GetColours(led);
    // These colours must each appear somewhere; where they appear is not checked, except the
    // yellow glint in the next test.
    for (const QColor& part :
         {QColor(255, 0, 0), QColor(128, 0, 0), QColor(255, 0, 255), QColor(255, 255, 0)}) {
        EXPECT_TRUE(colours.contains(part.rgb())) << part.name().toStdString();
    }
}

TEST(BuiltInLedPicture, HasItsGlintAtTheDomesUpperRight) {
    const QImage led = panel::DrawBuiltInLedPicture();
    const QRgb yellow = QColor(255, 255, 0).rgb();
    for (int y = 0; y < led.height(); ++y) {
        for (int x = 0; x < led.width(); ++x) {
            // Every yellow pixel must have x above 15 (30 / 2) and y below 9 (29 / 3 in integer
            // division). Without yellow this passes trivially, but the test above requires yellow
            // to be present.
            if (led.pixel(x, y) == yellow) {
                EXPECT_GT(x, led.width() / 2);
                EXPECT_LT(y, led.height() / 3);
            }
        }
    }
}

TEST(PinmiraIcon, Is32By32InTheSixteenStandardColours) {
    const QImage icon = panel::DrawPinmiraIcon();
    EXPECT_EQ(icon.size(), QSize(32, 32));
    const QSet<QRgb> standard = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    bool hasGreyCase = false;
    for (QRgb colour : GetColours(icon)) {
        // Fully transparent pixels are skipped. qRgb gives alpha 255, so any other pixel with
        // partial alpha fails the membership check.
        if (qAlpha(colour) == 0) {
            continue;
        }
        EXPECT_TRUE(standard.contains(colour)) << std::hex << colour;
        // At least one light grey pixel must exist, so an icon drawn in other standard colours
        // alone would fail.
        hasGreyCase = hasGreyCase || colour == qRgb(192, 192, 192);
    }
    EXPECT_TRUE(hasGreyCase);
}

} // namespace
