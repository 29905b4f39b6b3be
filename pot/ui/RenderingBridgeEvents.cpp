/*
 * Passes each bridge event to the pot first and then calls render, so the window shows the pot
 * state the event produced. Constructing this object makes it the bridge's event receiver, and
 * destroying it sets the pot back in its place.
 */
#include "pot/ui/RenderingBridgeEvents.h"

#include "pot/core/Pot.h"

namespace pot {

RenderingBridgeEvents::RenderingBridgeEvents(bridge::DeviceBridge& bridge, Pot& pot,
                                             std::function<void()> render)
    : bridge_(bridge), pot_(pot), render_(std::move(render)) {
    bridge_.SetEvents(this);
}

RenderingBridgeEvents::~RenderingBridgeEvents() {
    bridge_.SetEvents(&pot_);
}

void RenderingBridgeEvents::RegisterRead(bridge::RegisterAddress address, std::int32_t value) {
    pot_.RegisterRead(address, value);
    render_();
}

void RenderingBridgeEvents::RegisterWritten(bridge::RegisterAddress address, std::int32_t value) {
    pot_.RegisterWritten(address, value);
    render_();
}

void RenderingBridgeEvents::KernelStarted() {
    pot_.KernelStarted();
    render_();
}

void RenderingBridgeEvents::KernelStopped() {
    pot_.KernelStopped();
    render_();
}

} // namespace pot
