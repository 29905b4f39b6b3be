/*
 * Starts the relay binary as a child process on a socket inside a fresh temporary directory, and
 * waits until the relay greets on that socket. The relay socket variable points at the socket for
 * as long as the object lives, both for the test process and for the programs it starts. If
 * forking, exec or the wait fails, CleanUp runs before the error is rethrown. CleanUp, also run by
 * the destructor, kills and reaps the child, removes the socket and the directory, and puts the
 * variable back as it was.
 */
#include "tests/support/RelayProcess.h"

#include "bridge/LineSocket.h"
#include "bridge/RelaySocketPath.h"
#include "tests/support/DieWithParent.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testing_support {
namespace {

constexpr std::chrono::seconds kStartTimeout{10};
constexpr std::chrono::milliseconds kRetryPause{5};
constexpr std::chrono::milliseconds kConnectTimeout{1000};
// The child's exit status when execve fails; WaitUntilGreeted reports it if the child ends before
// greeting.
constexpr int kExecFailedStatus = 127;

// Whether a relay greets on the path now.
bool Greets(const std::string& path) {
    // A connection that is refused or times out counts as not up yet, and so does any first line
    // that is not a greeting. A single check can take up to twice kConnectTimeout: once to connect
    // and once to wait for the line.
    try {
        auto socket = wire::LineSocket::Connect(path, kConnectTimeout);
        std::string_view line;
        const auto status = socket.WaitLine(line, wire::LineSocket::Clock::now() + kConnectTimeout);
        return status == wire::WaitStatus::Line &&
               wire::Parse(line, wire::Receiver::Kernel).Line.Kind == wire::LineKind::Greeting;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace

std::string RelayProcess::RelayBinary() {
    return TRAMLEX_BINARY;
}

std::string RelayProcess::ConsoleBinary() {
    return KERNEL_CONSOLE_BINARY;
}

RelayProcess::RelayProcess(std::optional<rlim_t> descriptorLimit) {
    std::string pattern = "/tmp/tramlex-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error(std::string("cannot make a socket directory: ") +
                                 std::strerror(errno));
    }
    directory_ = pattern;
    socketPath_ = directory_ + "/tramlex.sock";
    // The previous value is saved before setenv overwrites it, so CleanUp can restore it, or unset
    // the variable if there was none.
    if (const char* previous = std::getenv(bridge::kRelaySocketVariable)) {
        hadPreviousSocket_ = true;
        previousSocket_ = previous;
    }
    ::setenv(bridge::kRelaySocketVariable, socketPath_.c_str(), 1);
    try {
        Spawn(descriptorLimit);
        WaitUntilGreeted();
    } catch (...) {
        // A constructor that throws gets no destructor call, so without this the child, the
        // directory and the variable would all be left behind.
        CleanUp();
        throw;
    }
}

RelayProcess::~RelayProcess() {
    CleanUp();
}

// Forks from the calling thread, which must outlive the relay (see DieWithParent.h).
void RelayProcess::Spawn(std::optional<rlim_t> descriptorLimit) {
    const std::string binary = RelayBinary();
    char* const arguments[] = {const_cast<char*>(binary.c_str()), nullptr};
    // Taken before fork, so the child is given the test process's pid rather than its own.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0) {
        throw std::runtime_error("cannot start " + binary + ": " + std::strerror(errno));
    }
    if (pid_ == 0) {
        DieWithParent(parent);
        if (descriptorLimit) {
            // Both the soft and the hard limit are set, so the relay cannot raise its descriptor
            // limit back after execve.
            const rlimit limit{.rlim_cur = *descriptorLimit, .rlim_max = *descriptorLimit};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        ::execve(binary.c_str(), arguments, environ);
        ::_exit(kExecFailedStatus);
    }
}

void RelayProcess::CleanUp() {
    Kill();
    ::unlink(socketPath_.c_str());
    ::rmdir(directory_.c_str());
    if (hadPreviousSocket_) {
        ::setenv(bridge::kRelaySocketVariable, previousSocket_.c_str(), 1);
    } else {
        ::unsetenv(bridge::kRelaySocketVariable);
    }
}

void RelayProcess::Kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        // After the reap, a second Kill or CleanUp skips the signal and the wait.
        pid_ = -1;
    }
}

void RelayProcess::WaitUntilGreeted() {
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!Greets(socketPath_)) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is already reaped here, so Kill must not signal or wait for this pid
            // again.
            pid_ = -1;
            throw std::runtime_error("the relay ended at start with status " +
                                     std::to_string(WEXITSTATUS(status)));
        }
        // The deadline is checked only after a failed attempt, so the last attempt can run past
        // kStartTimeout by up to two kConnectTimeout.
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the relay did not come up on " + socketPath_);
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

} // namespace testing_support
