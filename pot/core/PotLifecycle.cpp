// Scaffold: the lifecycle handlers are being written.
#include "pot/core/Pot.h"

namespace pot {

void Pot::KernelStarted() {}
void Pot::KernelStopped() {}

} // namespace pot
