#pragma once
// Where the relay listens: one Unix domain socket per user.

#include <string>

namespace bridge {

inline constexpr const char* kRelaySocketVariable = "TRAMLEX_SOCKET";

// TRAMLEX_SOCKET when it is set; otherwise tramlex.sock in $XDG_RUNTIME_DIR, or, when that is
// unset, in /tmp/tramlex-<uid>, which is made (mode 0700) if it is missing.
std::string RelaySocketPath();

} // namespace bridge
