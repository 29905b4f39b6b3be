#pragma once
// A listener on a device bridge that records every event, in order, and answers reads with a
// chosen byte (or leaves AccessValue alone).

#include "bridge/DeviceBridge.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class RecordingEvents : public bridge::DeviceBridgeEvents {
public:
    explicit RecordingEvents(bridge::DeviceBridge& bridge) : bridge_(bridge) {
        bridge_.SetEvents(this);
    }
    ~RecordingEvents() { bridge_.SetEvents(nullptr); }

    // What a read handler puts into AccessValue; nullopt leaves it unset.
    std::optional<bridge::RegisterByte> Answer = 0;
    // Runs inside every register event, after the event is recorded and a read's answer set.
    std::function<void()> During;

    // "read 0xFFFFD1", "write 0xFFFFD1 0x40 (1)", "started", "stopped"; the written byte is
    // AccessValue as the handler sees it, the number in brackets the event's second value.
    std::vector<std::string> Events;

    void RegisterRead(bridge::RegisterAddress address, std::int32_t value) override;
    void RegisterWritten(bridge::RegisterAddress address, std::int32_t value) override;
    // Runs inside KernelStarted, after it is recorded.
    std::function<void()> OnKernelStarted;

    void KernelStarted() override;
    void KernelStopped() override { Events.push_back("stopped"); }

private:
    bridge::DeviceBridge& bridge_;
};

} // namespace testing_support
