#pragma once
// Stands between the bridge and the pot: passes each bridge event to the pot, then has the
// window rendered. Set on the bridge after the pot has registered itself; hands the events
// back to the pot when it goes.

#include "bridge/DeviceBridge.h"

#include <functional>

namespace pot {

class Pot;

class RenderingBridgeEvents final : public bridge::DeviceBridgeEvents {
public:
    RenderingBridgeEvents(bridge::DeviceBridge& bridge, Pot& pot, std::function<void()> render);
    ~RenderingBridgeEvents();
    RenderingBridgeEvents(const RenderingBridgeEvents&) = delete;
    RenderingBridgeEvents& operator=(const RenderingBridgeEvents&) = delete;

    void RegisterRead(bridge::RegisterAddress address, std::int32_t value) override;
    void RegisterWritten(bridge::RegisterAddress address, std::int32_t value) override;
    void KernelStarted() override;
    void KernelStopped() override;

private:
    bridge::DeviceBridge& bridge_;
    Pot& pot_;
    std::function<void()> render_;
};

} // namespace pot
