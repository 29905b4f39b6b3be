#pragma once
// The pinmira program on a given bridge: the panel, its window and the window's life.

#include "bridge/DeviceBridge.h"

namespace panel {

// The exit code after a refused start.
inline constexpr int StartRefusedExitCode = 1;

// Loads the window and runs the event loop until the window closes, returning the loop's exit
// code. If the relay refuses the connection or a register, a message box says so and the
// program ends with StartRefusedExitCode. A QApplication must exist.
int RunPinmira(bridge::DeviceBridge& bridge);

} // namespace panel
