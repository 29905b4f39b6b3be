#pragma once
// The relay's event loop: one thread, one epoll set over the listening socket, every client and
// a signal descriptor. It reads what clients send, hands complete lines to the Router, and sends
// what the Router says, each client's lines in one write per turn of the loop.
//
// Nothing a client does blocks the loop: sockets are non-blocking, and each turn serves every
// ready client (one read of at most a line buffer each) and takes at most kNewcomersPerTurn
// newcomers, so a flood of connections waits in the listener's backlog instead of ahead of the
// clients already served. A client that has left is closed on the turn its hang-up is seen,
// unless lines of it remain to be served, so the descriptors in use stay near the number of
// clients that are really there. A line longer than wire::kMaxLineLength gets an error and the
// connection is closed.
//
// Flow control: while more than kBacklogMark bytes wait to be sent to a client, the relay serves
// and reads nothing more from any client whose line added to them (the kernel writing to a
// device that is behind; a client that sends without reading its answers holds itself), and
// goes on once the queue is back at the mark. Lines are served in order, so a kernel waits while
// a device it writes to is behind; nothing is dropped. Besides the queue, a client's socket
// holds at most about twice kSocketBuffer. Interrupts hold no one: those for a kernel that is
// behind are merged per vector. A client with more than the mark waiting for it whose socket
// takes nothing for kStallLimit is dropped, which frees whoever waited for it; a client that
// sends without ever reading its answers is dropped so.
//
// A client that leaves (closes or ends its side) has every complete line it sent served, in
// order, before it is closed: what the relay has yet to read of it is still read, and the
// answers that can no longer be delivered are discarded; a half line at the end is dropped.
// The one exception: a kernel that hangs up while its read is in flight leaves at once,
// however many of its lines wait behind the read, and those lines are dropped.
//
// When descriptors run out, newcomers are closed at once, at most kNewcomersPerTurn a turn,
// and the loop stays idle.

#include "relay/OutputQueue.h"
#include "relay/Router.h"
#include "relay/ServerSetup.h" // BlockStopSignals, for whoever starts a server
#include "wire/FileDescriptor.h"
#include "wire/LineReader.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

struct epoll_event;

namespace relay {

class RelayServer : private Outbox {
public:
    // A READ queued behind this much of a device's WRITE lines (some 800) and what its socket
    // holds (kSocketBuffer) reaches a device that takes ten thousand writes a second within a
    // quarter of a second, well inside kReadTimeout.
    static constexpr std::size_t kBacklogMark = 16 << 10;
    // What the system may hold of a client's lines besides the relay's queue (it doubles the
    // figure for its own bookkeeping): the default would keep ten times the mark unread ahead.
    static constexpr int kSocketBuffer = 16 << 10;
    // Three read timeouts: a device that answers its reads takes something within that. It is
    // below the five seconds a KernelClient waits for an answer, so a kernel held behind a
    // device that died without closing still gets its answer.
    static constexpr std::chrono::seconds kStallLimit{3};
    // Each newcomer costs a turn some system calls (accept, greet, close): a few keep a turn
    // of a connection flood short for the clients already served, and a burst of clients
    // starting together is still taken within a few quick turns.
    static constexpr int kNewcomersPerTurn = 4;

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
        std::optional<std::uint32_t> Interest; // what epoll watches besides hang-ups, if in it
        std::optional<ClientId> WaitsFor;      // its lines wait until that client's queue drains
        Clock::time_point LastTaken;           // its socket last took from Out, or Out filled
        bool Ended = false;                    // the client has ended its side
        bool Unreachable = false;              // can receive no more: its output is discarded
        bool Closing = false;                  // closes once Out has gone
        bool Doomed = false;                   // dropped at the end of the turn
        bool Dirty = false;                    // holds output to send this turn

        // More of what the client sends may be read: it may still send, none of its lines
        // wait for another's queue, and there is room.
        bool TakesInput() { return !Ended && !Closing && !WaitsFor && !Reader.Space().empty(); }
    };

    void Send(ClientId client, const wire::Message& message) override;
    void RequestInterrupt(ClientId kernel, std::uint32_t vector) override;
    void Close(ClientId client) override;

    void Handle(const epoll_event& event);
    void HangUp(ClientId client, Connection& connection);
    void Accept();
    void TurnAway();
    void ListenAgain();
    Connection* Writable(ClientId client);
    void Hold(ClientId target);
    bool IsFull(ClientId client) const;
    void ReadFrom(ClientId client, Connection& connection);
    void Serve(ClientId client, Connection& connection);
    void ServeHeld();
    void DropStalled();
    void Settle();
    void Flush(ClientId client, Connection& connection);
    void Watch(ClientId client, Connection& connection);
    void Doom(ClientId client, Connection& connection);
    int MillisecondsToDeadline() const;

    int listener_;
    wire::FileDescriptor epoll_;
    wire::FileDescriptor signals_;
    wire::FileDescriptor spare_; // given up to accept and close a newcomer when fds run out
    Router router_;
    std::unordered_map<ClientId, Connection> connections_;
    std::vector<ClientId> dirty_;
    std::vector<ClientId> doomed_;
    std::vector<ClientId> held_;      // whose lines wait: behind a read in flight, or a full queue
    std::vector<ClientId> full_;      // more than kBacklogMark waits for them
    std::optional<ClientId> serving_; // whose line the router is handling
    Clock::time_point turn_;          // when this turn of the loop began
    bool listening_ = true;           // the listener is in the epoll set
    bool stopping_ = false;
};

} // namespace relay
