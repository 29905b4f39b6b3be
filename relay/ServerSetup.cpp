#include "relay/ServerSetup.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace relay {
namespace {

constexpr int kFewestClients = 2; // a kernel and a device
constexpr int kSuggestedDescriptorLimit = 1024;

std::runtime_error TooFewDescriptors() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    return std::runtime_error(
        "too few file descriptors to serve a kernel and a device (the limit is " +
        std::to_string(limit.rlim_cur) + "); raise it, e.g. with ulimit -n " +
        std::to_string(kSuggestedDescriptorLimit));
}

sigset_t StopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

void BlockStopSignals() {
    const sigset_t set = StopSignalSet();
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

// A signal that is pending already is read from the descriptor as one that comes later.
int StopSignalDescriptor() {
    BlockStopSignals();
    const sigset_t set = StopSignalSet();
    return ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

// At the process's limit, the limit is the fault.
wire::FileDescriptor Required(int fd, const char* failure) {
    if (fd < 0) {
        throw errno == EMFILE ? TooFewDescriptors() : std::runtime_error(failure);
    }
    return wire::FileDescriptor(fd);
}

// Takes the descriptors and gives them back: whatever the process holds besides the relay's
// own, a kernel and a device then fit.
void RequireRoomForClients(int model) {
    std::array<wire::FileDescriptor, kFewestClients> clients;
    for (auto& client : clients) {
        client.Reset(::dup(model));
        if (!client.IsOpen()) {
            throw TooFewDescriptors();
        }
    }
}

} // namespace relay
