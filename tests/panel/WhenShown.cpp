/*
 * Helpers that find a visible modal or named top-level widget, plus a poller that retries a finder
 * every 10 ms on the application's event loop until it returns a widget or the shared deadline
 * passes, and then runs the action once.
 */
#include "tests/panel/WhenShown.h"

#include "testkit/QtEventLoop.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <chrono>

namespace panel_test {
namespace {

constexpr std::chrono::milliseconds PollInterval{10};

} // namespace

QWidget* FindActiveModal() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal->isVisible() ? modal : nullptr;
}

QWidget* FindShownWindow(const char* objectName) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(objectName) && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

void WhenShown(std::function<QWidget*()> find, std::function<void(QWidget&)> act) {
    auto* timer = new QTimer(qApp);
    const QDeadlineTimer deadline(testing_support::kGiveUpAfter);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* widget = find();
        // Keep polling while nothing is found and time remains; once the deadline passes, the
        // timer is stopped and act is skipped.
        if (widget == nullptr && !deadline.hasExpired()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (widget != nullptr) {
            act(*widget);
        }
    });
    timer->start(PollInterval);
}

} // namespace panel_test
