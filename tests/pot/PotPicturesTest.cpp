// The pot view's pictures and the window's icon: their format, where the pot stands and what
// each scene adds to it.

#include "pot/ui/pictures/PotPictures.h"

#include "pot/core/PotAppearance.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QRect>

#include <set>

namespace {

constexpr int PictureWidth = 200;
constexpr int PictureHeight = 300;
constexpr int IconSize = 32;
constexpr int IconColours = 16;

// Where the closed pot may stand, with a margin of two pixels for antialiased edges.
const QRect ClosedPotArea(QPoint(42, 85), QPoint(174, 243));
// The top 80 rows the closed pot leaves unlit, where the raised lid, the kettle and the steam are
// looked for.
constexpr int FreeBandRows = 80;

using PixelTest = bool (*)(QRgb);

// Ignores the alpha byte, so only pure black counts as unlit.
bool IsLit(QRgb colour) {
    return (colour & RGB_MASK) != 0;
}

// A strong red with little green or blue. The checks count such pixels rather than match one exact
// colour.
bool IsRed(QRgb colour) {
    return qRed(colour) > 150 && qGreen(colour) < 90 && qBlue(colour) < 90;
}

// Blue above 200 and more than 25 above red, with green above red. Whites and greys fail the
// margin over red.
bool IsPaleBlue(QRgb colour) {
    return qBlue(colour) > 200 && qBlue(colour) > qRed(colour) + 25 &&
           qGreen(colour) > qRed(colour);
}

// QRect's right and bottom are inclusive, hence the <=; a rect 96 wide visits exactly 96 columns.
int Count(const QImage& image, const QRect& area, PixelTest test) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += test(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Unites a 1×1 rect for every lit pixel; a picture with none leaves a null QRect.
QRect LitBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (IsLit(image.pixel(x, y))) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// One full-width row, used for the top and bottom edges.
QRect Row(int y) {
    return {0, y, PictureWidth, 1};
}

class EachPicture : public testing::TestWithParam<int> {};

// The four corners must be black, so no scene draws into them.
TEST_P(EachPicture, Is200By300In24BitRgbOnBlackCorners) {
    const QImage picture = pot::DrawPotPicture(GetParam());
    ASSERT_EQ(picture.size(), QSize(PictureWidth, PictureHeight));
    EXPECT_EQ(picture.format(), QImage::Format_RGB888);
    EXPECT_EQ(picture.depth(), 24);
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(PictureWidth - 1, 0), QPoint(0, PictureHeight - 1),
          QPoint(PictureWidth - 1, PictureHeight - 1)}) {
        EXPECT_FALSE(IsLit(picture.pixel(corner))) << "corner " << corner.x() << ',' << corner.y();
    }
}

// Two drawings compare equal pixel for pixel, so a picture depends on the appearance alone.
TEST_P(EachPicture, IsTheSameOnEveryDrawing) {
    EXPECT_EQ(pot::DrawPotPicture(GetParam()), pot::DrawPotPicture(GetParam()));
}

// Range excludes its end, hence PotSteaming + 1 to include the last appearance.
INSTANTIATE_TEST_SUITE_P(PotPictures, EachPicture,
                         testing::Range<int>(pot::PotClosed, pot::PotSteaming + 1));

// Just outside the range on either side a null image comes back.
TEST(PotPictures, NoPictureOutsideOneToSeven) {
    EXPECT_TRUE(pot::DrawPotPicture(0).isNull());
    EXPECT_TRUE(pot::DrawPotPicture(pot::PotSteaming + 1).isNull());
}

// The lit bounds must sit inside ClosedPotArea yet come within 10 px of its width and height, so
// the pot can neither shrink nor move.
TEST(PotPictures, ClosedPotStandsInTheLowerMiddleLeavingTheTopBandFree) {
    const QImage closed = pot::DrawPotPicture(pot::PotClosed);
    const QRect bounds = LitBounds(closed);
    EXPECT_TRUE(ClosedPotArea.contains(bounds))
        << bounds.left() << ',' << bounds.top() << ' ' << bounds.right() << ',' << bounds.bottom();
    EXPECT_GT(bounds.width(), ClosedPotArea.width() - 10);
    EXPECT_GT(bounds.height(), ClosedPotArea.height() - 10);
    EXPECT_EQ(Count(closed, QRect(0, 0, PictureWidth, FreeBandRows), IsLit), 0);
}

// Compares each pair once.
TEST(PotPictures, AllSevenDiffer) {
    for (int first = pot::PotClosed; first <= pot::PotSteaming; ++first) {
        for (int second = first + 1; second <= pot::PotSteaming; ++second) {
            EXPECT_NE(pot::DrawPotPicture(first), pot::DrawPotPicture(second))
                << first << " and " << second;
        }
    }
}

TEST(PotPictures, RaisedLidReachesTheTopEdgeAndWaterShowsInTheMouth) {
    // For both lid-up appearances: more than 10 lit pixels in the top row, over 200 pale-blue
    // pixels in the mouth, and more than 40 red ones around it.
    for (const int open : {pot::PotOpened, pot::PotFilling}) {
        const QImage picture = pot::DrawPotPicture(open);
        EXPECT_GT(Count(picture, Row(0), IsLit), 10) << open;
        EXPECT_GT(Count(picture, QRect(60, 118, 96, 24), IsPaleBlue), 200) << open;
        EXPECT_GT(Count(picture, QRect(50, 112, 116, 32), IsRed), 40) << open;
    }
}

TEST(PotPictures, KettlePoursFromTheUpperRight) {
    // The upper-right strip is dark when opened and well lit when filling. Filling also adds more
    // than 50 pale-blue pixels in the 40×40 square at 110,80.
    const QImage filling = pot::DrawPotPicture(pot::PotFilling);
    const QImage opened = pot::DrawPotPicture(pot::PotOpened);
    const QRect rightEdge(PictureWidth - 20, 0, 20, FreeBandRows);
    EXPECT_EQ(Count(opened, rightEdge, IsLit), 0);
    EXPECT_GT(Count(filling, rightEdge, IsLit), 300);
    const QRect fall(110, 80, 40, 40);
    EXPECT_GT(Count(filling, fall, IsPaleBlue), Count(opened, fall, IsPaleBlue) + 50);
}

TEST(PotPictures, PuddleSpreadsToTheBottomAndNearlyAcross) {
    // The puddle reaches the last row with over 60 pale-blue pixels and spreads to within 10 px of
    // both sides.
    const QImage soaked = pot::DrawPotPicture(pot::PotSoaked);
    EXPECT_GT(Count(soaked, Row(PictureHeight - 1), IsPaleBlue), 60);
    const QRect bounds = LitBounds(soaked);
    EXPECT_LE(bounds.left(), 10);
    EXPECT_GE(bounds.right(), PictureWidth - 10);
    EXPECT_EQ(bounds.bottom(), PictureHeight - 1);
}

TEST(PotPictures, StreamRunsIntoTheCupOnlyWhileDispensing) {
    // Only the dispensing scene has more than 60 pale-blue pixels under the spout, and the dry one
    // has none. The cup is still drawn, with over 1000 lit pixels.
    const QRect underSpout(58, 165, 12, 30);
    const QImage dispensing = pot::DrawPotPicture(pot::PotDispensing);
    const QImage dry = pot::DrawPotPicture(pot::PotDispensingDry);
    EXPECT_GT(Count(dispensing, underSpout, IsPaleBlue), 60);
    EXPECT_EQ(Count(dry, underSpout, IsPaleBlue), 0);
    const QRect cup(36, 196, 46, 56);
    EXPECT_GT(Count(dry, cup, IsLit), 1000);
}

TEST(PotPictures, RedSoundWordsOnlyForTheDrySputterAndTheBoiling) {
    // The dry sputter puts over 40 red pixels left of the spout. Steaming puts over 60 in the top
    // band and over 40 in the lowest 55 rows. The closed, soaked and dispensing scenes have no red
    // at all.
    const QRect leftOfSpout(0, 120, 56, 45);
    EXPECT_GT(Count(pot::DrawPotPicture(pot::PotDispensingDry), leftOfSpout, IsRed), 40);
    const QImage steaming = pot::DrawPotPicture(pot::PotSteaming);
    EXPECT_GT(Count(steaming, QRect(0, 0, PictureWidth, FreeBandRows), IsRed), 3 * 20);
    EXPECT_GT(Count(steaming, QRect(0, 245, PictureWidth, 55), IsRed), 2 * 20);
    for (const int quiet : {pot::PotClosed, pot::PotSoaked, pot::PotDispensing}) {
        EXPECT_EQ(
            Count(pot::DrawPotPicture(quiet), QRect(0, 0, PictureWidth, PictureHeight), IsRed), 0)
            << quiet;
    }
}

TEST(PotPictures, SteamRisesFromTheLidToTheTopEdge) {
    // Steam lights more than 10 pixels of the top row above the middle and over 400 in the 40×30
    // square above the lid.
    const QImage steaming = pot::DrawPotPicture(pot::PotSteaming);
    EXPECT_GT(Count(steaming, QRect(80, 0, 60, 1), IsLit), 10);
    EXPECT_GT(Count(steaming, QRect(90, 50, 40, 30), IsLit), 400);
}

TEST(PotIcon, Is32By32InAtMost16Colours) {
    // colorCount limits an indexed palette, while the set counts distinct pixel values, which
    // holds for any format. The corner must be transparent and the centre opaque.
    const QImage icon = pot::DrawPotIcon();
    ASSERT_EQ(icon.size(), QSize(IconSize, IconSize));
    EXPECT_LE(icon.colorCount(), IconColours);
    std::set<QRgb> used;
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) {
            used.insert(icon.pixel(x, y));
        }
    }
    EXPECT_LE(used.size(), static_cast<std::size_t>(IconColours));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(IconSize / 2, IconSize / 2)), 255);
}

} // namespace
