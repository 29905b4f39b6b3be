/*
 * Starts tramlex as a child through RelayProcess::Launch, with an environment naming the socket
 * and pipes for its standard output and error. A hook run between fork and exec may drop file-mode
 * capabilities, then waits at a RelayGate, a pipe whose read returns end-of-file once every writer
 * copy is closed. FirstLine and Errors read the pipes. Wait and WaitForItsEnd reap the child and
 * set pid_ to -1, so the destructor kills only a child not yet reaped.
 */
#include "tests/relay/RelayChild.h"

#include "testkit/RelayProcess.h"
#include "wire/LineSocket.h"
#include "wire/RelaySocketPath.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace relay_tests {
namespace {

constexpr std::chrono::seconds kOutputBound{10};
constexpr std::chrono::seconds kEndBound{10};
constexpr std::chrono::milliseconds kEndPollPause{5};
// Signal endings are reported as the shell does: SIGKILL (9) gives 128 + 9 = 137.
constexpr int kSignalStatusBase = 128;
// What lets root pass by file modes; a relay started without them keeps to them after exec.
constexpr int kModeOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

int StatusOf(int waitStatus) {
    return WIFSIGNALED(waitStatus) ? kSignalStatusBase + WTERMSIG(waitStatus)
                                   : WEXITSTATUS(waitStatus);
}

struct Pipe {
    wire::FileDescriptor Reader;
    wire::FileDescriptor Writer;
};

Pipe MakePipe() {
    int ends[2];
    // O_CLOEXEC closes these ends across any exec, so no stray writer copy keeps a reader from
    // seeing end-of-file.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    return {wire::FileDescriptor(ends[0]), wire::FileDescriptor(ends[1])};
}

// The test's environment with the relay's socket variable set to the path.
std::vector<std::string> EnvironmentFor(const std::string& socketPath) {
    const std::string prefix = std::string(wire::kRelaySocketVariable) + "=";
    // The path's entry goes first and any inherited entry for the same variable is skipped, so the
    // relay sees exactly one value.
    std::vector<std::string> environment{prefix + socketPath};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!std::string_view(*entry).starts_with(prefix)) {
            environment.emplace_back(*entry);
        }
    }
    return environment;
}

} // namespace

RelayGate::RelayGate() {
    Pipe pipe = MakePipe();
    reader_ = std::move(pipe.Reader);
    writer_ = std::move(pipe.Writer);
}

void RelayGate::PassInChild() const noexcept {
    ::close(writer_.Get());
    char byte = 0;
    while (::read(reader_.Get(), &byte, 1) < 0 && errno == EINTR) {
    }
}

RelayChild::RelayChild(const std::string& socketPath, const RelayChildOptions& options) {
    std::vector<std::string> environment = EnvironmentFor(socketPath);
    std::vector<char*> variables;
    for (std::string& variable : environment) {
        variables.push_back(variable.data());
    }
    variables.push_back(nullptr);
    Pipe output = MakePipe();
    Pipe errors = MakePipe();
    pid_ = testing_support::RelayProcess::Launch({
        .Output = output.Writer.Get(),
        .Errors = errors.Writer.Get(),
        .Environment = variables.data(),
        .DescriptorLimit = options.DescriptorLimit,
        .BeforeExec =
            [&options] {
                if (options.KeepsToFileModes) {
                    for (const int capability : kModeOverrides) {
                        ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
                    }
                }
                if (options.Gate != nullptr) {
                    options.Gate->PassInChild();
                }
            },
    });
    // The writer ends close when output and errors leave scope here, so only the child holds them
    // and these readers see end-of-file once it ends.
    output_ = std::move(output.Reader);
    errors_ = std::move(errors.Reader);
}

RelayChild::~RelayChild() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::string RelayChild::FirstLine() {
    const auto deadline = std::chrono::steady_clock::now() + kOutputBound;
    std::string line;
    // One byte at a time, so nothing past the first newline is taken from the pipe; a deadline
    // that passes returns the partial line as it stands.
    while (!line.ends_with('\n') && wire::WaitReadable(output_.Get(), deadline)) {
        char byte = 0;
        const auto count = ::read(output_.Get(), &byte, 1);
        if (count == 0 || (count < 0 && errno != EINTR)) {
            return "";
        }
        line.append(static_cast<std::size_t>(count), byte);
    }
    return line;
}

int RelayChild::Wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return StatusOf(status);
}

int RelayChild::WaitForItsEnd() {
    const auto deadline = std::chrono::steady_clock::now() + kEndBound;
    int status = 0;
    // Polls every kEndPollPause until the child is reaped; past kEndBound it is killed and Wait
    // reaps it, returning 137.
    while (::waitpid(pid_, &status, WNOHANG) != pid_) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            return Wait();
        }
        std::this_thread::sleep_for(kEndPollPause);
    }
    pid_ = -1;
    return StatusOf(status);
}

std::string RelayChild::Errors() {
    std::string errors;
    char buffer[256];
    while (true) {
        // Blocking reads until end-of-file, which comes once every holder of the writer, the relay
        // included, has closed it, so this waits for the relay to end.
        const auto count = ::read(errors_.Get(), buffer, sizeof buffer);
        if (count > 0) {
            errors.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            return errors;
        }
    }
}

} // namespace relay_tests
