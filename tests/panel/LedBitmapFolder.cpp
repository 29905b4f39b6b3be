/*
 * Provides test support for the LED pictures: a temporary folder that is the current directory
 * while the object lives and can hold the LED bitmap files, plus a check that a shown pixmap is a
 * given test picture. The constructor saves the old directory before switching, and the destructor
 * switches back. Write, WriteGarbage and Remove all work through FilePath, so they touch only the
 * temporary folder.
 */
#include "tests/panel/LedBitmapFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace panel_test {

// dir_ is declared before previous_ and so is built first; making the temporary directory does not
// change the current path, so previous_ still records the directory the test started in.
LedBitmapFolder::LedBitmapFolder(Contents contents) : previous_(QDir::currentPath()) {
    EXPECT_TRUE(dir_.isValid());
    EXPECT_TRUE(QDir::setCurrent(dir_.path()));
    if (contents == Contents::LedBitmaps) {
        Write(QStringLiteral("LED_ON.bmp"), LedOnPicture);
        Write(QStringLiteral("LED_OFF.bmp"), LedOffPicture);
    }
}

LedBitmapFolder::~LedBitmapFolder() {
    // The destructor body runs before dir_ is destroyed, so the current directory moves away
    // before the temporary folder is deleted.
    QDir::setCurrent(previous_);
}

void LedBitmapFolder::Write(const QString& fileName, const TestPicture& picture) const {
    // RGB888 filled with a single colour, so every pixel, and every corner that Shows checks, has
    // the picture's colour.
    QImage image(picture.Size, QImage::Format_RGB888);
    image.fill(picture.Colour);
    EXPECT_TRUE(image.save(FilePath(fileName), "BMP"));
}

void LedBitmapFolder::WriteGarbage(const QString& fileName) const {
    QFile file(FilePath(fileName));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // QFile closes on leaving scope, so the garbage bytes are on disk before the next load.
    file.write("not a bitmap");
}

void LedBitmapFolder::Remove(const QString& fileName) const {
    EXPECT_TRUE(QFile::remove(FilePath(fileName)));
}

QString LedBitmapFolder::FilePath(const QString& fileName) const {
    return dir_.filePath(fileName);
}

bool Shows(const QPixmap& pixmap, const TestPicture& picture) {
    // The size is compared first; a null pixmap has an empty size and fails here.
    if (pixmap.size() != picture.Size) {
        return false;
    }
    const QImage image = pixmap.toImage();
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    // Only the four corners are checked; for the 12 by 10 on picture these are (0,0), (11,0),
    // (0,9) and (11,9).
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)}) {
        if (image.pixelColor(corner) != picture.Colour) {
            return false;
        }
    }
    return true;
}

} // namespace panel_test
