/*
 * The pot listens to the bridge's events from construction until destruction.
 */
#include "pot/core/Pot.h"

namespace pot {

Pot::Pot(bridge::DeviceBridge& bridge) : bridge_(bridge) {
    bridge_.SetEvents(this);
}

Pot::~Pot() {
    bridge_.SetEvents(nullptr);
}

} // namespace pot
