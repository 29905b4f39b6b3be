#pragma once
// The level bar WaterLevel: a vertical progress bar without text that fills upward. At its
// minimum it shows its groove alone, where the style would draw a line of fill at its foot.

#include <QProgressBar>

namespace pot {

class LevelBar : public QProgressBar {
public:
    explicit LevelBar(QWidget* parent = nullptr);
};

} // namespace pot
