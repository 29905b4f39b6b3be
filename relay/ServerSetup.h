#pragma once
// What the relay's event loop takes before it serves: its own descriptors, room among the
// process's descriptors for a kernel and a device, and the stop signals, read from a descriptor.
// A descriptor limit too low for these is named as the fault.

#include "wire/FileDescriptor.h"

namespace relay {

// Blocks SIGINT, SIGTERM and SIGHUP in the calling thread: one that comes before the server
// runs then waits for it instead of ending the process. Call it before the socket file is made.
void BlockStopSignals();

// Blocks the stop signals and returns a descriptor that reads them, one already pending too;
// -1 when none can be made.
int StopSignalDescriptor();

// Takes ownership of fd; throws std::runtime_error when it is -1, with the failure, or naming
// the descriptor limit when that is the cause.
wire::FileDescriptor Required(int fd, const char* failure);

// Throws std::runtime_error naming the descriptor limit unless the process can open as many
// more descriptors as a kernel and a device take; the model is duplicated to try.
void RequireRoomForClients(int model);

} // namespace relay
