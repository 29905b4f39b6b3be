#pragma once
// Children that a test starts end with the test process, so a test that crashes leaves nothing
// running that holds the test runner's output open.
//
// The kernel sends the signal when the thread that forked ends, not the process: fork from a
// thread that lives as long as the test (the main thread).

#include <sys/types.h>

namespace testing_support {

// For the child, between fork and exec (async-signal-safe): asks for SIGKILL when the parent
// dies, and ends the child at once when the parent is already gone.
void DieWithParent(pid_t parent) noexcept;

} // namespace testing_support
