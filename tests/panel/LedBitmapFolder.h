#pragma once
// A temporary folder made the current directory for the life of the object, optionally holding
// test pictures under the LED file names. The two pictures differ in size and colour, so a
// test can tell which file an image shows.

#include <QColor>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

class QPixmap;

namespace panel_test {

struct TestPicture {
    QSize Size;
    QColor Colour;
};

inline const TestPicture LedOnPicture{{12, 10}, QColor(0, 200, 0)};
inline const TestPicture LedOffPicture{{8, 6}, QColor(0, 0, 160)};

class LedBitmapFolder {
public:
    enum class Contents { Empty, LedBitmaps };

    explicit LedBitmapFolder(Contents contents);
    ~LedBitmapFolder();
    LedBitmapFolder(const LedBitmapFolder&) = delete;
    LedBitmapFolder& operator=(const LedBitmapFolder&) = delete;

    // Writes a 24-bit BMP of the picture under the file name, replacing what was there.
    void Write(const QString& fileName, const TestPicture& picture) const;
    // Replaces the file with bytes that no picture reader accepts.
    void WriteGarbage(const QString& fileName) const;
    void Remove(const QString& fileName) const;

private:
    QString FilePath(const QString& fileName) const;

    QTemporaryDir dir_;
    QString previous_;
};

// Whether the pixmap is the test picture: its size, and its colour at every corner.
bool Shows(const QPixmap& pixmap, const TestPicture& picture);

} // namespace panel_test
