#include "pot/ui/LevelBar.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleOptionProgressBar>

namespace pot {

namespace {

// The application's style, less the contents of a progress bar at its minimum. The bar still
// paints itself, so that it keeps track of the value it shows.
class EmptyBarStyle : public QProxyStyle {
public:
    EmptyBarStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
        if (element == CE_ProgressBarContents && bar != nullptr && bar->progress <= bar->minimum) {
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

LevelBar::LevelBar(QWidget* parent) : QProgressBar(parent) {
    auto* style = new EmptyBarStyle;
    style->setParent(this);
    setStyle(style);
    setOrientation(Qt::Vertical);
    setTextVisible(false);
}

} // namespace pot
