#pragma once
// A tramlex that a test starts on a socket path of its choice by fork and exec, prepared as every
// test relay is (RelayProcess::Launch), with its standard output and error in pipes: for tests of
// how relays start and stop. Relays that share a gate exec only once it opens, so that they start
// as near to the same moment as the system allows. Fork from the main thread.

#include "wire/FileDescriptor.h"

#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>

namespace relay_tests {

class RelayGate {
public:
    RelayGate();

    // Lets every relay that waits at the gate go on.
    void Open() { writer_.Reset(); }
    // For a relay's process between fork and exec (async-signal-safe): waits until it opens.
    void PassInChild() const noexcept;

private:
    wire::FileDescriptor reader_;
    wire::FileDescriptor writer_;
};

struct RelayChildOptions {
    const RelayGate* Gate = nullptr;
    std::optional<rlim_t> DescriptorLimit{}; // see RelayProcess::PrepareChild
    // Run by root, it still meets the file modes an ordinary user meets: it gives up overriding
    // them.
    bool KeepsToFileModes = false;
};

class RelayChild {
public:
    explicit RelayChild(const std::string& socketPath, const RelayChildOptions& options = {});
    RelayChild(const RelayChild&) = delete;
    RelayChild& operator=(const RelayChild&) = delete;
    // Kills the relay when it still runs.
    ~RelayChild();

    pid_t Pid() const { return pid_; }
    // Its first line on standard output, with the newline; "" when it ends without one.
    std::string FirstLine();
    // Waits until it ends: its exit status, or 128 plus the signal that ended it.
    int Wait();
    // As Wait, for a relay that is to end by itself: one that still runs after ten seconds is
    // killed.
    int WaitForItsEnd();
    // What it wrote on standard error until it ended.
    std::string Errors();

private:
    pid_t pid_ = -1;
    wire::FileDescriptor output_;
    wire::FileDescriptor errors_;
};

} // namespace relay_tests
