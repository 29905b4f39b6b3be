/*
 * Each thread builds the socket address once, then loops until the destructor sets stopping_. A
 * round makes a fresh socket, connects and, on success, counts the connection and sends the next
 * saying without blocking. The descriptor closes at the end of the round, so every connection is
 * short-lived. The send timeout keeps a connect on a full backlog from outlasting the stop flag
 * for long.
 */
#include "testkit/ConnectionFlood.h"

#include "wire/FileDescriptor.h"

#include <chrono>
#include <sys/socket.h>
#include <sys/un.h>

namespace testing_support {
namespace {

// A connect waits this long at most while the listener's backlog is full, so that the threads
// see the flood stopped in time.
constexpr timeval kConnectTimeout{.tv_sec = 0, .tv_usec = 100000};

} // namespace

ConnectionFlood::ConnectionFlood(std::string socketPath, int threads,
                                 std::vector<std::string> sayings)
    : socketPath_(std::move(socketPath)), sayings_(std::move(sayings)) {
    for (int i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { Run(); });
    }
}

ConnectionFlood::~ConnectionFlood() {
    stopping_ = true;
    for (auto& thread : threads_) {
        thread.join();
    }
}

void ConnectionFlood::Run() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy leaves the last byte of sun_path untouched, and the zeroed address already holds
    // the terminating zero there.
    socketPath_.copy(address.sun_path, sizeof address.sun_path - 1);
    // next advances on every round, failed connects included, so a refused attempt skips its
    // saying.
    for (std::size_t next = 0; !stopping_; next = (next + 1) % sayings_.size()) {
        const wire::FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &kConnectTimeout, sizeof kConnectTimeout);
        if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            continue;
        }
        ++connections_;
        const std::string& saying = sayings_[next];
        ::send(fd.Get(), saying.data(), saying.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
}

} // namespace testing_support
