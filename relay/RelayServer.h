#pragma once
// The relay's event loop: one thread, one epoll set over the listening socket, every client and
// a signal descriptor. It reads what clients send, hands complete lines to the Router, and sends
// what the Router says, each client's lines in one write per turn of the loop.
//
// Nothing a client does blocks the loop: sockets are non-blocking, a kernel's lines wait in its
// buffer while its read is in flight, a client that stops reading while still connected is
// dropped once kMaxBacklog bytes wait for it (interrupts for a kernel that is behind are merged
// per vector, so they alone never get it dropped), and a line longer than wire::kMaxLineLength
// gets an error and the connection is closed.
//
// A client that leaves (closes or ends its side) has every complete line it sent served, in
// order, before it is closed: what the relay has yet to read of it is still read, and the
// answers that can no longer be delivered are discarded; a half line at the end is dropped.
// The one exception: a kernel that hangs up while its read is in flight leaves at once,
// however many of its lines wait behind the read, and those lines are dropped.
//
// When descriptors run out, newcomers are closed at once and the loop stays idle.

#include "relay/OutputQueue.h"
#include "relay/Router.h"
#include "wire/FileDescriptor.h"
#include "wire/LineReader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

struct epoll_event;

namespace relay {

// Blocks SIGINT, SIGTERM and SIGHUP in the calling thread: one that comes before the server
// runs then waits for it instead of ending the process. Call it before the socket file is made.
void BlockStopSignals();

class RelayServer : private Outbox {
public:
    static constexpr std::size_t kMaxBacklog = 1 << 20;

    // Serves the clients of a listening socket; blocks SIGINT, SIGTERM and SIGHUP in this
    // thread and serves until one of them comes, also one that came before. Throws
    // std::runtime_error when it cannot serve, and says so when the process's descriptor limit
    // leaves no room for a kernel and a device besides the relay's own.
    explicit RelayServer(int listener);

    // Serves until SIGINT, SIGTERM or SIGHUP arrives.
    void Run();

private:
    struct Connection {
        wire::FileDescriptor Fd;
        wire::LineReader Reader;
        OutputQueue Out;
        std::optional<std::uint32_t> Interest; // what epoll watches besides hang-ups
        bool Ended = false;                    // the client has ended its side
        bool Unreachable = false;              // can receive no more: its output is discarded
        bool Closing = false;                  // closes once Out has gone
        bool Doomed = false;                   // dropped at the end of the turn
        bool Dirty = false;                    // holds output to send this turn

        // More of what the client sends may be read: it may still send, and there is room.
        bool TakesInput() { return !Ended && !Closing && !Reader.Space().empty(); }
    };

    void Send(ClientId client, const wire::Message& message) override;
    void RequestInterrupt(ClientId kernel, std::uint32_t vector) override;
    void Close(ClientId client) override;

    void Handle(const epoll_event& event, Clock::time_point now);
    void Accept();
    void TurnAway();
    void ListenAgain();
    Connection* Writable(ClientId client);
    void ReadFrom(ClientId client, Connection& connection, Clock::time_point now);
    void Serve(ClientId client, Connection& connection, Clock::time_point now);
    void ServeHeld(Clock::time_point now);
    void Settle();
    void Flush(ClientId client, Connection& connection);
    void Watch(ClientId client, Connection& connection);
    void Doom(ClientId client, Connection& connection);
    int MillisecondsToDeadline(Clock::time_point now) const;

    int listener_;
    wire::FileDescriptor epoll_;
    wire::FileDescriptor signals_;
    wire::FileDescriptor spare_; // given up to accept and close a newcomer when fds run out
    Router router_;
    std::unordered_map<ClientId, Connection> connections_;
    std::vector<ClientId> dirty_;
    std::vector<ClientId> doomed_;
    std::vector<ClientId> held_;
    bool listening_ = true; // the listener is in the epoll set
    bool stopping_ = false;
};

} // namespace relay
