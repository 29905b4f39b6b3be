#pragma once
// A frame: an etched border with its caption set into the top line at the left, the line
// running at half the caption's height. Children are placed from the frame's top-left corner,
// so a control at the top of the frame sits under the caption, not under the line. It only
// paints.

#include <QString>
#include <QWidget>

namespace panel {

class FrameControl final : public QWidget {
public:
    explicit FrameControl(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

} // namespace panel
