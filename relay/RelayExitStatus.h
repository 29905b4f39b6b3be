#pragma once
// How tramlex ends: read by whoever starts it (run.sh's start.sh, the tests).

namespace relay {

inline constexpr int kExitStopped = 0;       // a stop signal ended it
inline constexpr int kExitHelp = 0;          // it printed its usage, as asked
inline constexpr int kExitCannotServe = 1;   // it could not serve the socket
inline constexpr int kExitUsage = 2;         // a command line it does not take
inline constexpr int kExitAlreadyServed = 3; // a relay of the user's own already listens there

} // namespace relay
