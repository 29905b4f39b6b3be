#pragma once
// How the read-out shows a number: base 16, upper case, no prefix, no leading zeros, "0" for
// zero. A negative number shows the digits of its two's complement at the given width.

#include <cstdint>
#include <string>

namespace panel {

// As a 32-bit integer: -1 gives "FFFFFFFF".
std::string GetHexText(std::int32_t value);
// As a 16-bit integer: -1 gives "FFFF".
std::string GetHexText16(std::int16_t value);

} // namespace panel
