#pragma once
// Running the Qt event loop while something else happens: the device bridge is served by the
// loop of the test's thread, while the kernel, a blocking client, runs on a thread of its own.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <thread>
#include <type_traits>

namespace testing_support {

// How long a test waits for a state before it gives up. Only a hang reaches it: a wait ends as
// soon as its state holds, so a loaded machine makes a test slower, never red.
inline constexpr std::chrono::seconds kGiveUpAfter{60};
// The same for Qt's waits, which count in milliseconds.
inline constexpr int kGiveUpAfterMilliseconds =
    static_cast<int>(std::chrono::milliseconds(kGiveUpAfter).count());

// Runs work on a thread of its own and serves the event loop until it returns; passes on its
// result or exception.
template <typename Work> auto ServeWhile(Work work) -> std::invoke_result_t<Work> {
    using Result = std::invoke_result_t<Work>;
    QEventLoop loop;
    std::exception_ptr failure;
    std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
    std::thread worker([&] {
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
            } else {
                result = work();
            }
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
    if constexpr (!std::is_void_v<Result>) {
        return *result;
    }
}

// Serves the event loop until the condition holds or the timeout passes; the condition's last
// value.
inline bool ServeUntil(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = kGiveUpAfter) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    QTimer wakeUp; // so that the deadline is seen when nothing else happens
    wakeUp.start(std::chrono::milliseconds(10));
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace testing_support
