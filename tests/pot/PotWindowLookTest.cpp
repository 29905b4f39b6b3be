// What the pot window's controls look like, read from their pixels.
#include "PotWindowFixture.h"

#include <QImage>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int ActuatorPort = 0xFFFFD9;
constexpr int WarningBit = 0x10;

// The largest difference of the two colours in any one channel.
int Contrast(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Enough for a line that a person sees at a glance against what it stands next to.
constexpr int VisibleContrast = 48;

// The pixels of the line (a one-pixel-wide rectangle of the image) that hardly show against
// the colour.
int FaintPixels(const QImage& image, QRect line, QRgb against) {
    int faint = 0;
    for (int y = line.top(); y <= line.bottom(); ++y) {
        for (int x = line.left(); x <= line.right(); ++x) {
            faint += Contrast(image.pixel(x, y), against) < VisibleContrast ? 1 : 0;
        }
    }
    return faint;
}

// The border of 警告 is a line that a person sees around the red label: against the grey
// ground along its top and left, against the red inside it along its bottom and right.
TEST_F(PotWindowTest, WarningShowsItsBorderAroundTheLabel) {
    bridge.KernelWrite(ActuatorPort, WarningBit);
    auto* warning = Find<QLabel>("Warning");
    ASSERT_NE(warning, nullptr);
    const QImage shown = warning->grab().toImage();
    const QRgb ground = warning->parentWidget()->palette().color(QPalette::Window).rgb();
    const QRgb fill = warning->palette().color(QPalette::Window).rgb();
    // Each side without its corners, which the neighbouring side may draw.
    const int width = shown.width();
    const int height = shown.height();
    const QRect top(1, 0, width - 2, 1);
    const QRect left(0, 1, 1, height - 2);
    const QRect bottom(1, height - 1, width - 2, 1);
    const QRect right(width - 1, 1, 1, height - 2);

    EXPECT_EQ(FaintPixels(shown, top, ground), 0);
    EXPECT_EQ(FaintPixels(shown, left, ground), 0);
    EXPECT_EQ(FaintPixels(shown, bottom, fill), 0);
    EXPECT_EQ(FaintPixels(shown, right, fill), 0);
}

// The pixels that have the hue of the colour and are clearly coloured, not grey.
int PixelsOfHue(const QImage& image, const QColor& colour) {
    constexpr int HueTolerance = 20; // degrees
    constexpr int Coloured = 64;     // saturation, out of 255
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int hueApart = std::abs(pixel.hsvHue() - colour.hsvHue());
            const bool sameHue = std::min(hueApart, 360 - hueApart) <= HueTolerance;
            count += pixel.hsvSaturation() >= Coloured && sameHue ? 1 : 0;
        }
    }
    return count;
}

// The level bar of an empty pot shows its groove alone, with no line of fill at its foot.
TEST_F(PotWindowTest, EmptyLevelBarShowsNoFill) {
    auto* bar = Find<QProgressBar>("WaterLevel");
    ASSERT_NE(bar, nullptr);
    const QColor fill = bar->palette().color(QPalette::Highlight);
    ASSERT_EQ(bar->value(), bar->minimum());
    EXPECT_EQ(PixelsOfHue(bar->grab().toImage(), fill), 0);

    pot.Window.WaterLevel.Value = pot.Window.WaterLevel.Max;
    window.Render();
    EXPECT_GT(PixelsOfHue(bar->grab().toImage(), fill), bar->height());
}

} // namespace
