#pragma once
// Reading from a program that may not serve yet. A program that has just started maps its
// registers only once its window is built, and one that is busy (painting its window for the
// first time, taking the kernel's start) may leave a read unanswered for longer than the relay
// waits; a test asks again until the program serves rather than racing it.

#include "bridge/DeviceBridge.h"
#include "relay/KernelClient.h"
#include "testkit/QtEventLoop.h"

#include <QProcess>

#include <chrono>
#include <cstdint>
#include <optional>

namespace testing_support {

// The answer to a read of address once program serves it: the read is asked again while the
// relay refuses it (no device maps the address yet) or the program leaves it unanswered. Empty
// when the program ends, the relay goes or kGiveUpAfter passes. Only for a register whose read
// changes nothing, since a read left unanswered may still have reached the program.
inline std::optional<std::uint8_t> ReadOnceServed(QProcess& program, relay::KernelClient& kernel,
                                                  bridge::RegisterAddress address) {
    constexpr int PauseMilliseconds = 20; // the relay refuses an unmapped address at once
    const auto deadline = std::chrono::steady_clock::now() + kGiveUpAfter;
    while (program.state() == QProcess::Running && kernel.IsConnected() &&
           std::chrono::steady_clock::now() < deadline) {
        try {
            return kernel.Read(address);
        } catch (const relay::KernelError&) {
            program.waitForFinished(PauseMilliseconds);
        }
    }
    return std::nullopt;
}

} // namespace testing_support
