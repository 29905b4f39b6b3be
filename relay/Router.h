#pragma once
// The relay's rules, apart from its sockets: who is a device and who the kernel, which device
// maps which address, and where each line goes.
//
// - Every client is greeted (TRAMLEX 1) and must say HELLO DEVICE <name> or HELLO KERNEL first.
//   One kernel at a time: a second is refused and closed.
// - A kernel READ goes to every device that maps the address; the answer is the wired AND of
//   all their answers (the ports' lines are active low, so any device may pull a bit to 0).
//   A device that leaves before it answers, or stays silent, drives no line: it counts as all
//   ones. The read ends when every asked device has answered or left, or after kReadTimeout;
//   it fails only when none answered (at once when no device maps the address). One read is
//   in flight: the kernel's further lines wait until it ends (IsWaiting). A late answer, and
//   the answer to a kernel that has left, is dropped.
// - A kernel WRITE goes to every device that maps the address.
// - START and STOP are told to every device (also when they change nothing); a kernel that
//   leaves while running counts as a STOP; a device that greets while the kernel runs is told
//   so at once.
// - A device's IRQ goes to the kernel (Outbox::RequestInterrupt), or nowhere when no kernel is
//   connected.
// - A device maps at most kMaxAddressesPerDevice distinct addresses (or the bound the router is
//   given); a MAP beyond is refused and the device keeps what it maps. A repeated MAP of an
//   address it maps is OK and counts once.
// - A device that leaves loses its addresses.
// Every malformed, unknown or refused line gets ERR <reason>; blank lines get nothing.
//
// Time is passed in, so the read timeout is a plain call: Expire(now).

#include "relay/AddressBook.h"
#include "wire/WireProtocol.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace relay {

using Clock = std::chrono::steady_clock;

inline constexpr Clock::duration kReadTimeout = std::chrono::seconds(1);
// The board's register areas span a few hundred addresses; the bound keeps one device from
// filling the relay's memory, and its leaving from stalling everyone else.
inline constexpr std::size_t kMaxAddressesPerDevice = 1024;

// Where the router's lines go; the server owns the connections.
class Outbox {
public:
    virtual void Send(ClientId client, const wire::Message& message) = 0;
    // Sends IRQ <vector> to the kernel; the outbox may merge it with one still waiting there.
    virtual void RequestInterrupt(ClientId kernel, std::uint32_t vector) = 0;
    // Closes the connection once what was sent to it is out.
    virtual void Close(ClientId client) = 0;

protected:
    ~Outbox() = default;
};

class Router {
public:
    // A smaller bound lets a test reach it in a few lines.
    explicit Router(Outbox& outbox, std::size_t maxAddressesPerDevice = kMaxAddressesPerDevice)
        : outbox_(outbox), maxAddressesPerDevice_(maxAddressesPerDevice) {}

    void Join(ClientId client);
    void Receive(ClientId client, std::string_view line, Clock::time_point now);
    void Leave(ClientId client);
    // Fails the read in flight once its time is up.
    void Expire(Clock::time_point now);

    // When the read in flight times out, if one is.
    std::optional<Clock::time_point> NextDeadline() const;
    // True while the client is the kernel and its read waits for answers.
    bool IsWaiting(ClientId client) const;

private:
    enum class Role { Stranger, Device, Kernel };
    struct Client {
        Role Kind = Role::Stranger;
        std::string Name;
    };
    struct PendingRead {
        bool Active = false;
        std::uint32_t Address = 0;
        std::uint32_t Tag = 0;
        std::uint8_t Answer = 0;
        bool Answered = false;
        std::set<ClientId> Awaited;
        Clock::time_point Deadline;
    };

    void Greet(ClientId client, Client& state, const wire::Message& hello);
    void ServeDevice(ClientId client, const wire::ParseResult& parsed);
    void Map(ClientId client, const wire::ParseResult& parsed);
    void ServeKernel(const wire::ParseResult& parsed, Clock::time_point now);
    void StartRead(std::uint32_t address, Clock::time_point now);
    void TakeAnswer(ClientId client, const wire::Message& answer);
    void StopAwaiting(ClientId client, std::string_view leaverName);
    void Write(std::uint32_t address, std::uint8_t byte);
    void TellDevices(wire::LineKind kind);
    void EndRead(const wire::Message& reply);
    void AnswerRead();
    void FailRead(std::string reason);
    void Refuse(ClientId client, std::string reason);
    std::string NameOf(ClientId client) const;

    Outbox& outbox_;
    std::size_t maxAddressesPerDevice_;
    std::unordered_map<ClientId, Client> clients_;
    AddressBook addresses_;
    std::optional<ClientId> kernel_;
    bool kernelRunning_ = false;
    PendingRead read_;
    std::uint32_t lastTag_ = 0;
};

} // namespace relay
