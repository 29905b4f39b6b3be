#include "relay/RelayServer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/epoll.h>
#include <sys/socket.h>

namespace relay {
namespace {

constexpr int kEventBatch = 64;
constexpr std::uint32_t kReadable = EPOLLIN | EPOLLRDHUP;
constexpr std::uint32_t kWritable = EPOLLOUT;
constexpr std::uint32_t kHangUp = EPOLLHUP | EPOLLERR; // reported whatever epoll is asked for
constexpr const char* kNoEventLoop = "cannot set up the event loop";
// kMaxLineLength counts the newline.
const std::string kLineTooLong = "line too long: at most " +
                                 std::to_string(wire::kMaxLineLength - 1) +
                                 " characters and a newline";

void Register(int epoll, int fd, std::uint32_t events) {
    epoll_event entry{.events = events, .data = {.fd = fd}};
    if (::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &entry) != 0) {
        throw std::runtime_error("cannot watch a descriptor");
    }
}

int OpenSpare() {
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

} // namespace

RelayServer::RelayServer(int listener)
    : listener_(listener), epoll_(Required(::epoll_create1(EPOLL_CLOEXEC), kNoEventLoop)),
      signals_(Required(StopSignalDescriptor(), kNoEventLoop)),
      spare_(Required(OpenSpare(), "cannot open /dev/null")), router_(*this) {
    Register(epoll_.Get(), listener_, EPOLLIN);
    Register(epoll_.Get(), signals_.Get(), EPOLLIN);
    RequireRoomForClients(listener_);
}

void RelayServer::Run() {
    std::array<epoll_event, kEventBatch> events{};
    while (!stopping_) {
        turn_ = Clock::now();
        const int count =
            ::epoll_wait(epoll_.Get(), events.data(), kEventBatch, MillisecondsToDeadline());
        if (count < 0 && errno != EINTR) {
            throw std::runtime_error("the event loop failed");
        }
        turn_ = Clock::now();
        for (int i = 0; i < count; ++i) {
            Handle(events[static_cast<std::size_t>(i)]);
        }
        router_.Expire(turn_);
        DropStalled();
        Settle();
    }
}

void RelayServer::Send(ClientId client, const wire::Message& message) {
    if (Connection* connection = Writable(client)) {
        connection->Out.Append(message);
        if (connection->Out.Size() > kBacklogMark) {
            Hold(client);
        }
    }
}

void RelayServer::RequestInterrupt(ClientId kernel, std::uint32_t vector) {
    if (Connection* connection = Writable(kernel)) {
        connection->Out.AppendInterrupt(vector);
    }
}

// The client's connection when it may take one more line, marked to be flushed this turn.
RelayServer::Connection* RelayServer::Writable(ClientId client) {
    const auto found = connections_.find(client);
    if (found == connections_.end() || found->second.Doomed || found->second.Unreachable) {
        return nullptr;
    }
    Connection& connection = found->second;
    if (connection.Out.IsEmpty()) {
        // Nothing waited for it: the time it may take to start taking counts from here.
        connection.LastTaken = turn_;
    }
    if (!connection.Dirty) {
        connection.Dirty = true;
        dirty_.push_back(client);
    }
    return &connection;
}

// The target's queue is over the mark: the client whose line added to it waits.
void RelayServer::Hold(ClientId target) {
    if (serving_) {
        connections_.at(*serving_).WaitsFor = target;
    }
    if (std::ranges::find(full_, target) == full_.end()) {
        full_.push_back(target);
    }
}

bool RelayServer::IsFull(ClientId client) const {
    const auto found = connections_.find(client);
    return found != connections_.end() && !found->second.Doomed &&
           found->second.Out.Size() > kBacklogMark;
}

void RelayServer::Close(ClientId client) {
    const auto found = connections_.find(client);
    if (found == connections_.end()) {
        return;
    }
    Connection& connection = found->second;
    connection.Closing = true;
    if (connection.Out.IsEmpty()) {
        Doom(client, connection);
    } else {
        Watch(client, connection);
    }
}

void RelayServer::Handle(const epoll_event& event) {
    const int fd = event.data.fd;
    if (fd == listener_) {
        Accept();
        return;
    }
    if (fd == signals_.Get()) {
        stopping_ = true;
        return;
    }
    const auto found = connections_.find(fd);
    if (found == connections_.end() || found->second.Doomed) {
        return;
    }
    Connection& connection = found->second;
    if ((event.events & EPOLLOUT) != 0) {
        Flush(fd, connection);
    }
    if ((event.events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0 && !connection.Doomed) {
        ReadFrom(fd, connection);
    }
    if ((event.events & kHangUp) != 0 && !connection.Doomed) {
        HangUp(fd, connection);
    }
}

// Gone for good: nothing more can be sent to it. It leaves now when nothing more of what it
// sent will be served: it is closing, or its lines wait behind a read in flight, which it
// leaves now instead of when the read ends, dropping them. Otherwise what it sent is still
// served, also what waits for another's queue to drain.
void RelayServer::HangUp(ClientId client, Connection& connection) {
    connection.Unreachable = true;
    connection.Out = OutputQueue();
    if (connection.Closing || router_.IsWaiting(client)) {
        Doom(client, connection);
    } else {
        Watch(client, connection);
    }
}

void RelayServer::Accept() {
    for (int taken = 0; taken < kNewcomersPerTurn; ++taken) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno == EMFILE || errno == ENFILE) {
                TurnAway();
            }
            return;
        }
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kSocketBuffer, sizeof kSocketBuffer);
        Connection& connection = connections_[fd];
        connection.Fd.Reset(fd);
        Watch(fd, connection);
        router_.Join(fd);
    }
}

// The spare's descriptor takes each waiting newcomer in turn, which is closed before the next
// and before the spare is taken back. Without a spare the listener would wake the loop for
// newcomers it cannot take, so it rests until a client leaves.
void RelayServer::TurnAway() {
    spare_.Reset();
    for (int turned = 0; turned < kNewcomersPerTurn; ++turned) {
        const wire::FileDescriptor newcomer(::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC));
        if (!newcomer.IsOpen() && errno != EINTR && errno != ECONNABORTED) {
            break;
        }
    }
    spare_.Reset(OpenSpare());
    if (!spare_.IsOpen()) {
        ::epoll_ctl(epoll_.Get(), EPOLL_CTL_DEL, listener_, nullptr);
        listening_ = false;
    }
}

// A client has left, so a descriptor is free: first for the spare, then for newcomers.
void RelayServer::ListenAgain() {
    if (!spare_.IsOpen()) {
        spare_.Reset(OpenSpare());
    }
    if (!listening_) {
        Register(epoll_.Get(), listener_, EPOLLIN);
        listening_ = true;
    }
}

void RelayServer::ReadFrom(ClientId client, Connection& connection) {
    if (!connection.TakesInput()) {
        return;
    }
    const auto space = connection.Reader.Space();
    const auto received = ::recv(connection.Fd.Get(), space.data(), space.size(), 0);
    if (received > 0) {
        connection.Reader.Commit(static_cast<std::size_t>(received));
    } else if (received == 0 || (errno != EAGAIN && errno != EINTR)) {
        connection.Ended = true;
    }
    Serve(client, connection);
}

void RelayServer::Serve(ClientId client, Connection& connection) {
    while (!connection.Closing && !connection.Doomed && !connection.WaitsFor &&
           !router_.IsWaiting(client)) {
        std::string_view line;
        const auto status = connection.Reader.TakeLine(line);
        if (status == wire::LineStatus::NeedMore) {
            break;
        }
        if (status == wire::LineStatus::TooLong) {
            Send(client, {.Kind = wire::LineKind::Error, .Text = kLineTooLong});
            Close(client);
            return;
        }
        serving_ = client;
        router_.Receive(client, line, turn_);
        serving_.reset();
    }
    if (router_.IsWaiting(client) || connection.WaitsFor) {
        if (std::ranges::find(held_, client) == held_.end()) {
            held_.push_back(client);
        }
    } else if (connection.Ended) {
        // Whatever was complete is served; a half line at the end means nothing.
        Close(client);
    }
    Watch(client, connection);
}

// Serves the clients whose read has ended or whose queue they waited for has drained.
void RelayServer::ServeHeld() {
    if (held_.empty()) {
        return;
    }
    auto held = std::move(held_);
    held_.clear();
    for (const ClientId client : held) {
        const auto found = connections_.find(client);
        if (found == connections_.end() || found->second.Doomed) {
            continue;
        }
        Connection& connection = found->second;
        if (connection.WaitsFor && !IsFull(*connection.WaitsFor)) {
            connection.WaitsFor.reset();
        }
        if (router_.IsWaiting(client) || connection.WaitsFor) {
            held_.push_back(client);
        } else {
            Serve(client, connection);
        }
    }
}

// Drops the clients over the mark whose socket has taken nothing for kStallLimit.
void RelayServer::DropStalled() {
    std::erase_if(full_, [this](ClientId client) {
        if (!IsFull(client)) {
            return true;
        }
        Connection& connection = connections_.at(client);
        if (turn_ - connection.LastTaken < kStallLimit) {
            return false;
        }
        Doom(client, connection);
        return true;
    });
}

// Sends what the turn produced, serves whoever no longer waits and drops the clients that are
// gone, until none of it leaves work.
void RelayServer::Settle() {
    do {
        for (std::size_t i = 0; i < dirty_.size(); ++i) {
            const auto found = connections_.find(dirty_[i]);
            if (found != connections_.end()) {
                found->second.Dirty = false;
                Flush(dirty_[i], found->second);
            }
        }
        dirty_.clear();
        auto doomed = std::move(doomed_);
        doomed_.clear();
        for (const ClientId client : doomed) {
            connections_.erase(client);
            router_.Leave(client);
        }
        if (!doomed.empty()) {
            ListenAgain();
        }
        ServeHeld();
    } while (!dirty_.empty() || !doomed_.empty());
}

void RelayServer::Flush(ClientId client, Connection& connection) {
    if (connection.Doomed) {
        return;
    }
    if (!connection.Out.IsEmpty()) {
        const auto bytes = connection.Out.Bytes();
        const auto sent =
            ::send(connection.Fd.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno != EAGAIN && errno != EINTR) {
            HangUp(client, connection);
            return;
        }
        const auto taken = sent > 0 ? static_cast<std::size_t>(sent) : 0;
        connection.Out.Consume(taken);
        if (taken > 0) {
            connection.LastTaken = turn_;
        }
    }
    if (connection.Out.IsEmpty() && connection.Closing) {
        Doom(client, connection);
        return;
    }
    Watch(client, connection);
}

// Watches for input while the client may send and there is room for it, and for room to send
// while the socket is full. A client stays in the set until it is dropped, asked for nothing
// when neither holds: epoll still reports its hang-up, so one that leaves is seen at once,
// however full its buffer, while a client that only ended its side wakes nobody. One that has
// hung up leaves the set while it is asked for nothing, or its hang-up would wake the loop on
// every turn while its lines wait.
void RelayServer::Watch(ClientId client, Connection& connection) {
    if (connection.Doomed) {
        return;
    }
    const std::uint32_t wanted =
        (connection.TakesInput() ? kReadable : 0) | (connection.Out.IsBehind() ? kWritable : 0);
    if (wanted == 0 && connection.Unreachable) {
        if (connection.Interest) {
            ::epoll_ctl(epoll_.Get(), EPOLL_CTL_DEL, client, nullptr);
            connection.Interest.reset();
        }
        return;
    }
    if (wanted == connection.Interest) {
        return;
    }
    epoll_event entry{.events = wanted, .data = {.fd = client}};
    ::epoll_ctl(epoll_.Get(), connection.Interest ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, client, &entry);
    connection.Interest = wanted;
}

void RelayServer::Doom(ClientId client, Connection& connection) {
    if (!connection.Doomed) {
        connection.Doomed = true;
        doomed_.push_back(client);
    }
}

// The next deadline: a read in flight timing out, or a client over the mark stalling.
int RelayServer::MillisecondsToDeadline() const {
    auto deadline = router_.NextDeadline();
    for (const ClientId client : full_) {
        const auto found = connections_.find(client);
        if (found != connections_.end()) {
            const auto stall = found->second.LastTaken + kStallLimit;
            deadline = deadline ? std::min(*deadline, stall) : stall;
        }
    }
    if (!deadline) {
        return -1;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - turn_).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace relay
