// Scaffold: the register handlers are being written.
#include "pot/core/Pot.h"

namespace pot {

void Pot::RegisterRead(bridge::RegisterAddress, std::int32_t) {}
void Pot::RegisterWritten(bridge::RegisterAddress, std::int32_t) {}

} // namespace pot
