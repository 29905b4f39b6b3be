/*
 * A fake relay on a private socket that plays one script on one thread. It accepts a single
 * client, sends the greeting if there is one, answers the client's first line with the reply, then
 * holds the connection. The constructor listens before it points the socket variable at the path
 * and starts the player, so a client made afterwards finds it ready. The destructor closes the
 * pipe's write end, which wakes any wait of the player, then removes the socket file and its
 * directory and clears the variable.
 */
#include "tests/bridge/ScriptedRelay.h"

#include "wire/RelaySocketPath.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace bridge_tests {
namespace {

// Waits until fd is readable or the stop descriptor is; true for fd.
bool WaitFor(int fd, int stop) {
    std::array<pollfd, 2> waits{pollfd{.fd = fd, .events = POLLIN, .revents = 0},
                                pollfd{.fd = stop, .events = POLLIN, .revents = 0}};
    // Closing the stop pipe's writer makes its end readable, so this returns false; a failed poll
    // also returns false.
    return ::poll(waits.data(), waits.size(), -1) > 0 && waits[1].revents == 0;
}

} // namespace

ScriptedRelay::ScriptedRelay(std::optional<std::string> greeting, std::string reply)
    : greeting_(std::move(greeting)), reply_(std::move(reply)) {
    std::string pattern = std::filesystem::temp_directory_path() / "tramlex-scripted-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a socket directory");
    }
    directory_ = pattern;
    path_ = directory_ + "/tramlex.sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must keep a byte for the terminating zero.
    if (path_.size() >= sizeof address.sun_path) {
        ::rmdir(directory_.c_str());
        throw std::runtime_error("the socket path is too long: " + path_);
    }
    path_.copy(address.sun_path, path_.size());
    listener_.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (::bind(listener_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_.Get(), 1) != 0) {
        throw std::runtime_error("cannot listen on " + path_);
    }
    std::array<int, 2> pipe{};
    if (::pipe(pipe.data()) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    stop_.Reset(pipe[0]);
    stopWriter_.Reset(pipe[1]);
    ::setenv(wire::kRelaySocketVariable, path_.c_str(), 1);
    player_ = std::thread([this] { Play(); });
}

ScriptedRelay::~ScriptedRelay() {
    stopWriter_.Reset();
    player_.join();
    ::unlink(path_.c_str());
    ::rmdir(directory_.c_str());
    ::unsetenv(wire::kRelaySocketVariable);
}

void ScriptedRelay::Play() {
    if (!WaitFor(listener_.Get(), stop_.Get())) {
        return;
    }
    wire::FileDescriptor client(::accept(listener_.Get(), nullptr, nullptr));
    if (greeting_) {
        ::send(client.Get(), greeting_->data(), greeting_->size(), MSG_NOSIGNAL);
    }
    std::array<char, 256> line{};
    // Only the first read is taken, and its content is not checked before the reply goes out.
    if (WaitFor(client.Get(), stop_.Get()) &&
        ::recv(client.Get(), line.data(), line.size(), 0) > 0) {
        ::send(client.Get(), reply_.data(), reply_.size(), MSG_NOSIGNAL);
    }
    // Holds the connection until the end.
    WaitFor(stop_.Get(), -1);
}

} // namespace bridge_tests
