/*
 * Starts the built relay as a child of the test with its standard output on a pipe, and returns
 * from the constructor only after the relay prints its listening line. The constructor points the
 * socket variable at a fresh temporary directory before Spawn, so the child inherits it. CleanUp
 * runs on a failed start and in the destructor: it kills and reaps the child, removes the
 * directory and restores the variable. Launch is also used by tests that start relays themselves,
 * and PrepareChild and BeforeExec run in the child between fork and execve.
 */
#include "testkit/RelayProcess.h"

#include "testkit/DieWithParent.h"
#include "wire/LineSocket.h"
#include "wire/RelaySocketPath.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace testing_support {
namespace {

constexpr std::chrono::seconds kStartTimeout{10};
constexpr int kExecFailedStatus = 127;
constexpr const char* kDirectoryPattern = "tramlex-test-XXXXXX";

} // namespace

std::string RelayProcess::RelayBinary() {
    return TRAMLEX_BINARY;
}

std::string RelayProcess::ConsoleBinary() {
    return KERNEL_CONSOLE_BINARY;
}

void RelayProcess::PrepareChild(pid_t parent, std::optional<rlim_t> descriptorLimit) noexcept {
    DieWithParent(parent);
    ::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
    if (descriptorLimit) {
        // Soft and hard limit are set alike, so the relay cannot raise its soft limit back.
        const rlimit limit{.rlim_cur = *descriptorLimit, .rlim_max = *descriptorLimit};
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

std::string RelayProcess::MakeSocketDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / kDirectoryPattern).string();
    // mkdtemp replaces the trailing XXXXXX in place, so pattern names the made directory
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a socket directory " + pattern + ": " +
                                 std::strerror(errno));
    }
    return pattern;
}

RelayProcess::RelayProcess(std::optional<rlim_t> descriptorLimit) {
    directory_ = MakeSocketDirectory();
    socketPath_ = directory_ + "/tramlex.sock";
    // Copied into a string now, since the later setenv may replace the storage that getenv's
    // pointer refers to.
    if (const char* previous = std::getenv(wire::kRelaySocketVariable)) {
        hadPreviousSocket_ = true;
        previousSocket_ = previous;
    }
    ::setenv(wire::kRelaySocketVariable, socketPath_.c_str(), 1);
    try {
        // The parent's write end is already closed inside Spawn, so the relay's exit shows up on
        // output as end of file.
        const wire::FileDescriptor output = Spawn(descriptorLimit);
        WaitUntilListening(output.Get());
    } catch (...) {
        CleanUp();
        throw;
    }
}

RelayProcess::~RelayProcess() {
    CleanUp();
}

pid_t RelayProcess::Launch(const LaunchPlan& plan) {
    const std::string binary = RelayBinary();
    // execve takes a null-terminated argv; the relay gets no arguments because it refuses any.
    char* const arguments[] = {const_cast<char*>(binary.c_str()), nullptr};
    // Taken before fork, so that the child can compare getppid with the test's pid.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("cannot start " + binary + ": " + std::strerror(errno));
    }
    if (pid == 0) {
        ::dup2(plan.Output, STDOUT_FILENO);
        if (plan.Errors >= 0) {
            ::dup2(plan.Errors, STDERR_FILENO);
        }
        PrepareChild(parent, plan.DescriptorLimit);
        if (plan.BeforeExec) {
            plan.BeforeExec();
        }
        ::execve(binary.c_str(), arguments, plan.Environment ? plan.Environment : environ);
        ::_exit(kExecFailedStatus);
    }
    return pid;
}

// Returns the reading end of the relay's standard output.
wire::FileDescriptor RelayProcess::Spawn(std::optional<rlim_t> descriptorLimit) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot start " + RelayBinary() + ": " + std::strerror(errno));
    }
    wire::FileDescriptor output(ends[0]);
    // input closes when Spawn returns, which leaves the child as the only writer; otherwise read
    // would never see end of file.
    const wire::FileDescriptor input(ends[1]);
    pid_ = Launch({.Output = input.Get(), .DescriptorLimit = descriptorLimit});
    return output;
}

void RelayProcess::CleanUp() {
    Kill();
    std::error_code ignored; // a relay that was killed leaves its socket and lock files
    std::filesystem::remove_all(directory_, ignored);
    if (hadPreviousSocket_) {
        ::setenv(wire::kRelaySocketVariable, previousSocket_.c_str(), 1);
    } else {
        ::unsetenv(wire::kRelaySocketVariable);
    }
}

void RelayProcess::Kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

// The relay says where it listens once it serves; it ends its output only when it ends.
void RelayProcess::WaitUntilListening(int output) {
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    std::string line;
    // One byte at a time, so reading stops exactly at the newline.
    while (!line.ends_with('\n')) {
        if (!wire::WaitReadable(output, deadline)) {
            throw std::runtime_error("the relay did not come up on " + socketPath_);
        }
        char byte = 0;
        const auto count = ::read(output, &byte, 1);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // Zero bytes means the relay closed its output, that is it exited, before a whole line
        // arrived; it is reaped for its status, and pid_ is cleared so that CleanUp does not
        // signal it.
        if (count <= 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
            throw std::runtime_error("the relay ended at start with status " +
                                     std::to_string(WEXITSTATUS(status)));
        }
        line += byte;
    }
    if (line != "tramlex: listening on " + socketPath_ + "\n") {
        throw std::runtime_error("the relay said: " + line);
    }
}

} // namespace testing_support
