#pragma once
// Where the relay listens: one Unix domain socket per user.

#include "wire/SocketDirectory.h"

#include <string>

namespace wire {

inline constexpr const char* kRelaySocketVariable = "TRAMLEX_SOCKET";

// TRAMLEX_SOCKET when it is set; otherwise tramlex.sock in $XDG_RUNTIME_DIR, or, when that is
// unset, in /tmp/tramlex-<uid>, which is made private (see SocketDirectory.h). Throws
// SocketDirectoryError when that directory cannot be trusted.
std::string RelaySocketPath();

} // namespace wire
