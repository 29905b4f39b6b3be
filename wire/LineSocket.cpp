/*
 * Connects to the relay's Unix socket, checks which user runs it, then moves lines over it without
 * blocking. Connect blocks only during connect, bounded by a send timeout, and makes the socket
 * non-blocking afterwards; every later wait goes through poll with a steady-clock deadline.
 * Received bytes collect in the LineReader, which WaitLine drains before it reads again, and Send
 * builds each line in out_ before SendBytes writes it.
 */
#include "wire/LineSocket.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <system_error>

namespace wire {
namespace {

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    // Rounded up, so a deadline 0.3 ms away gives poll 1 ms rather than 0; a deadline already
    // passed gives 0, a poll that only checks.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    pollfd entry{.fd = fd, .events = events, .revents = 0};
    while (true) {
        const int ready = ::poll(&entry, 1, MillisecondsUntil(deadline));
        // An interrupted poll is retried with the time left recomputed; a timeout or any other
        // error gives false, and only a ready descriptor, including one reporting hang-up or
        // error, gives true.
        if (ready >= 0 || errno != EINTR) {
            return ready > 0;
        }
    }
}

std::system_error SocketError(const std::string& path) {
    return {errno, std::generic_category(), "cannot reach the relay at " + path};
}

void CheckPeer(int fd, const std::string& path, uid_t owner) {
    // SO_PEERCRED reports the credentials of the process at the other end, so a listener run by
    // another user is refused before any line goes to it.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
        throw SocketError(path);
    }
    if (peer.uid != owner) {
        throw std::system_error(EACCES, std::generic_category(),
                                "refusing the relay at " + path + ": it runs as user " +
                                    std::to_string(peer.uid) + ", not as user " +
                                    std::to_string(owner));
    }
}

} // namespace

bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline) {
    return WaitFor(fd, POLLIN, deadline);
}

LineSocket LineSocket::Connect(const std::string& path, std::chrono::milliseconds timeout,
                               uid_t owner) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold a terminating NUL, which the zeroed address supplies, so the path
    // has to be shorter than the field.
    if (path.size() >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        throw SocketError(path);
    }
    path.copy(address.sun_path, path.size());
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.IsOpen()) {
        throw SocketError(path);
    }
    // A blocking connect waits this long at most while the listener's backlog is full.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    // For example, a timeout of 1500 ms splits into tv_sec 1 and tv_usec 500000.
    const timeval limit{
        .tv_sec = seconds.count(),
        .tv_usec =
            std::chrono::duration_cast<std::chrono::microseconds>(timeout - seconds).count()};
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw SocketError(path);
    }
    // The peer is checked while the socket still blocks; after this, reads and writes never block
    // and rely on poll.
    CheckPeer(fd.Get(), path, owner);
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) | O_NONBLOCK);
    return LineSocket(std::move(fd));
}

void LineSocket::Reset() {
    fd_.Reset();
    reader_.Clear();
}

bool LineSocket::Send(const Message& message) {
    out_.clear();
    AppendLine(out_, message);
    return SendBytes(out_);
}

bool LineSocket::SendBytes(std::string_view bytes) {
    // One deadline covers the whole message, so partial writes that each wait cannot add up past
    // kSendTimeout.
    const auto deadline = Clock::now() + kSendTimeout;
    while (!bytes.empty() && fd_.IsOpen()) {
        const auto sent = ::send(fd_.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (errno == EAGAIN && WaitFor(fd_.Get(), POLLOUT, deadline)) {
            continue;
        } else if (errno != EINTR) {
            return false;
        }
    }
    // False also when the descriptor was closed with bytes still unsent.
    return bytes.empty();
}

bool LineSocket::Receive() {
    if (!fd_.IsOpen()) {
        return false;
    }
    const auto space = reader_.Space();
    // A buffer full of untaken lines reads nothing yet reports the stream alive; the caller has to
    // take lines first.
    if (space.empty()) {
        return true;
    }
    const auto received = ::recv(fd_.Get(), space.data(), space.size(), 0);
    if (received > 0) {
        reader_.Commit(static_cast<std::size_t>(received));
        return true;
    }
    // A zero return is the end of the stream; EAGAIN and EINTR only mean nothing has arrived yet.
    return received < 0 && (errno == EAGAIN || errno == EINTR);
}

WaitStatus LineSocket::WaitLine(std::string_view& line, Clock::time_point deadline) {
    while (true) {
        // Buffered lines come before the socket's state, so lines received before Close are still
        // handed out.
        switch (reader_.TakeLine(line)) {
        case LineStatus::Line:
            return WaitStatus::Line;
        case LineStatus::TooLong:
            return WaitStatus::TooLong;
        case LineStatus::NeedMore:
            break;
        }
        if (!fd_.IsOpen()) {
            return WaitStatus::Closed;
        }
        if (!WaitReadable(fd_.Get(), deadline)) {
            return WaitStatus::Timeout;
        }
        // A readable socket whose read gives end of stream ends as Closed; a read that brings
        // nothing loops back to TakeLine.
        if (!Receive()) {
            return WaitStatus::Closed;
        }
    }
}

} // namespace wire
