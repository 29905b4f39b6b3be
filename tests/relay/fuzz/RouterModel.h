#pragma once
// A small model of the relay's routing rules, kept apart from Router's code, for the router's
// fuzz target. Each step is given the lines the router sent during it and aborts at the first
// one that breaks a rule:
// - nothing goes to a client that has not joined or has left;
// - a device maps at most the router's bound of distinct addresses: a MAP beyond gets ERR and
//   maps nothing, any other MAP gets OK;
// - reads and writes reach exactly the mappers of their address;
// - every kernel read gets exactly one reply, by its deadline at the latest;
// - a VALUE is the AND of the answers given, a silent or departed mapper counting as all ones;
// - an IRQ reaches the kernel once, and only the kernel;
// - every line fits wire::kMaxLineLength and parses back as its receiver reads it.

#include "relay/Router.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace router_fuzz {

struct SentLine {
    relay::ClientId To;
    std::string Line; // as sent, newline included
};
using Step = std::vector<SentLine>;

class RouterModel {
public:
    // The bound the router was given.
    explicit RouterModel(std::size_t maxAddressesPerDevice)
        : maxAddressesPerDevice_(maxAddressesPerDevice) {}

    void Join(relay::ClientId client, const Step& sent);
    void Receive(relay::ClientId client, std::string_view line, relay::Clock::time_point now,
                 const Step& sent);
    void Leave(relay::ClientId client, const Step& sent);
    void Expire(relay::Clock::time_point now, const Step& sent);

    bool IsJoined(relay::ClientId client) const { return clients_.contains(client); }
    // The tag of the read in flight, or of the last one.
    std::uint32_t LastTag() const { return lastTag_; }

private:
    static constexpr std::uint8_t kIdleBus = 0xFF; // no mapper pulls a line low
    enum class Role { Stranger, Device, Kernel };
    struct Client {
        Role Kind = Role::Stranger;
        std::set<std::uint32_t> Addresses;
    };
    struct Read {
        bool Active = false;
        std::uint32_t Address = 0;
        std::set<relay::ClientId> Awaited;
        bool Answered = false;
        std::uint8_t Value = kIdleBus;
        relay::Clock::time_point Deadline;
    };
    // What the kernel must get in a step that is not its own line.
    struct Expected {
        bool Reply = false;
        std::optional<std::uint8_t> Value; // empty: ERR
        std::optional<std::uint32_t> Interrupt;
    };

    void ServeDevice(relay::ClientId client, const wire::Message& message, const Step& sent);
    void ServeKernel(const wire::Message& message, relay::Clock::time_point now, const Step& sent);
    bool Map(relay::ClientId device, std::uint32_t address);
    Expected EndReadIfDone();
    std::set<relay::ClientId> MappersOf(std::uint32_t address) const;
    std::set<relay::ClientId> ReceiversOf(const Step& sent, wire::LineKind kind) const;
    void CheckLines(const Step& sent) const;
    void CheckKernelGot(const Step& sent, const Expected& expected) const;
    static void CheckMapReply(relay::ClientId device, const Step& sent, bool mapped);

    std::size_t maxAddressesPerDevice_;
    std::map<relay::ClientId, Client> clients_;
    std::optional<relay::ClientId> kernel_;
    Read read_;
    std::uint32_t lastTag_ = 0;
};

} // namespace router_fuzz
