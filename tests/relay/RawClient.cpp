/*
 * Drives the relay's protocol over a wire::LineSocket. Next maps each WaitLine outcome to the line
 * or a bracketed marker. Greet and MapperOn chain Say and Next through the greeting and a MAP,
 * dropping answers they do not return. SayInPieces feeds large inputs through nonblocking sends of
 * at most kPiece bytes, waiting for room between them.
 */
#include "tests/relay/RawClient.h"

#include "testkit/QtEventLoop.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/socket.h>

namespace relay_tests {
namespace {

constexpr int kLargeSendBuffer = 4 << 20; // the system lowers it to its own largest
constexpr std::size_t kPiece = 16 << 10;

} // namespace

RawClient::RawClient(const std::string& path)
    : socket_(wire::LineSocket::Connect(path, std::chrono::seconds(1))) {}

std::string RawClient::Next(std::chrono::milliseconds timeout) {
    std::string_view line;
    switch (socket_.WaitLine(line, wire::LineSocket::Clock::now() + timeout)) {
    case wire::WaitStatus::Line:
        return std::string(line);
    case wire::WaitStatus::Timeout:
        return "<timeout>";
    case wire::WaitStatus::Closed:
        return "<closed>";
    case wire::WaitStatus::TooLong:
        return "<too long>";
    }
    return "<unknown>";
}

bool RawClient::SayInPieces(std::string_view bytes) {
    const int patience = testing_support::kGiveUpAfterMilliseconds;
    while (!bytes.empty()) {
        // MSG_DONTWAIT makes a full buffer fail at once with EAGAIN instead of blocking, and
        // MSG_NOSIGNAL turns a vanished relay into an error instead of a SIGPIPE.
        const auto sent = ::send(socket_.Fd(), bytes.data(), std::min(bytes.size(), kPiece),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        pollfd room{.fd = socket_.Fd(), .events = POLLOUT, .revents = 0};
        // EINTR retries at once; EAGAIN waits up to the tests' bound for room to write; any other
        // error, or a poll that times out or fails, gives up.
        const bool mayGoOn = errno == EINTR || (errno == EAGAIN && ::poll(&room, 1, patience) > 0);
        if (!mayGoOn) {
            return false;
        }
    }
    return true;
}

std::string RawClient::Greet(std::string_view hello) {
    Next();
    Say(std::string(hello) + "\n");
    return Next();
}

void RawClient::EndSending() {
    ::shutdown(socket_.Fd(), SHUT_WR);
}

void RawClient::EnlargeSendBuffer() {
    ::setsockopt(socket_.Fd(), SOL_SOCKET, SO_SNDBUF, &kLargeSendBuffer, sizeof kLargeSendBuffer);
}

bool RawClient::WaitForHangUp(std::chrono::milliseconds timeout) {
    pollfd wait{.fd = socket_.Fd(), .events = POLLRDHUP, .revents = 0};
    // POLLRDHUP reports the relay's closed end even while its lines wait unread, which a check for
    // readable data alone would not tell apart.
    return ::poll(&wait, 1, static_cast<int>(timeout.count())) == 1 &&
           (wait.revents & (POLLRDHUP | POLLHUP)) != 0;
}

RawClient MapperOn(const std::string& path, std::string_view name, std::string_view address) {
    RawClient device(path);
    device.Greet("HELLO DEVICE " + std::string(name));
    device.Say("MAP " + std::string(address) + "\n");
    device.Next();
    return device;
}

} // namespace relay_tests
