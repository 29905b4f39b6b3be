#pragma once
// A private relay for end-to-end tests.
//
// The constructor starts the built tramlex on a fresh socket path, points TRAMLEX_SOCKET of this
// process at it (so a RelayBridge or KernelClient made afterwards connects there, and so do
// programs started afterwards, which inherit it), and returns once the relay says it listens
// there (its one line on standard output, which the test's output does not get). The
// destructor kills the relay, removes its directory and puts TRAMLEX_SOCKET back. The relay also
// dies with the process that made it (see DieWithParent.h): make it on the main thread.

#include "wire/FileDescriptor.h"

#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>

namespace testing_support {

class RelayProcess {
public:
    // Throws std::runtime_error when the relay does not come up. A descriptor limit starts the
    // relay with that many descriptors at most.
    explicit RelayProcess(std::optional<rlim_t> descriptorLimit = std::nullopt);
    RelayProcess(const RelayProcess&) = delete;
    RelayProcess& operator=(const RelayProcess&) = delete;
    ~RelayProcess();

    const std::string& SocketPath() const { return socketPath_; }
    pid_t Pid() const { return pid_; }
    // Kills the relay at once (SIGKILL), as a crash would; its socket file stays behind.
    void Kill();

    // The built programs, for tests that start them.
    static std::string RelayBinary();
    static std::string ConsoleBinary();

    // Makes a fresh private directory for a relay's socket under TMPDIR (else /tmp); throws
    // std::runtime_error when it cannot.
    static std::string MakeSocketDirectory();

    // For a relay's process between fork and exec (async-signal-safe): it dies with parent, the
    // test process, and keeps none of the test's descriptors but its standard streams, so a
    // descriptor limit, when given, leaves it the same room under any test runner (ctest passes
    // its log file on, for one).
    static void PrepareChild(pid_t parent, std::optional<rlim_t> descriptorLimit) noexcept;

    // How Launch starts a relay, besides PrepareChild.
    struct LaunchPlan {
        int Output = -1;                         // becomes its standard output
        int Errors = -1;                         // becomes its standard error; else the test's
        char* const* Environment = nullptr;      // else this process's
        std::optional<rlim_t> DescriptorLimit{}; // see PrepareChild
        std::function<void()> BeforeExec{};      // runs in the child last (async-signal-safe)
    };
    // Starts the built tramlex by fork and exec from the calling thread, which must outlive it
    // (see DieWithParent.h); returns its pid.
    static pid_t Launch(const LaunchPlan& plan);

private:
    wire::FileDescriptor Spawn(std::optional<rlim_t> descriptorLimit);
    void WaitUntilListening(int output);
    void CleanUp();

    std::string directory_;
    std::string socketPath_;
    std::string previousSocket_;
    bool hadPreviousSocket_ = false;
    pid_t pid_ = -1;
};

} // namespace testing_support
