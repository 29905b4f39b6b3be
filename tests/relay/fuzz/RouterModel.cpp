/*
 * Keeps its own record of joined clients, their roles, the single kernel, each device's mapped
 * addresses and the one kernel read in flight, and checks each step's sent lines against it,
 * aborting at the first mismatch. Each public call first updates the record as the router should
 * have, then passes the step to CheckLines and to CheckKernelGot or a narrower check. Receive
 * hands a device's valid non-greeting line to ServeDevice, and the kernel's to ServeKernel when no
 * read is active. ServeKernel starts a read, and an answer, a departure or expiry ends it through
 * EndReadIfDone. Each call must come after the router handled the same event, with exactly the
 * lines it sent then.
 */
#include "tests/relay/fuzz/RouterModel.h"

#include <cstdlib>

namespace router_fuzz {
namespace {

using wire::LineKind;

// std::abort makes the fuzzer report a broken rule as a crash, with the input that caused it.
void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

void RouterModel::Join(relay::ClientId client, const Step& sent) {
    Require(!IsJoined(client));
    // A new client has no role and maps nothing; joining must send the kernel nothing.
    clients_[client] = Client{};
    CheckLines(sent);
    CheckKernelGot(sent, {});
}

void RouterModel::Receive(relay::ClientId client, std::string_view line,
                          relay::Clock::time_point now, const Step& sent) {
    Require(IsJoined(client));
    Client& state = clients_[client];
    const auto parsed = wire::Parse(line, wire::Receiver::Relay);
    const wire::Message& message = parsed.Line;
    const bool valid = parsed.Fault == wire::ParseFault::None;
    const bool hello =
        message.Kind == LineKind::HelloDevice || message.Kind == LineKind::HelloKernel;
    // Only a Stranger takes a role, so a repeated HELLO changes nothing, and a second HELLO KERNEL
    // while a kernel exists leaves its sender a Stranger.
    if (valid && hello && state.Kind == Role::Stranger) {
        if (message.Kind == LineKind::HelloDevice) {
            state.Kind = Role::Device;
        } else if (!kernel_) {
            state.Kind = Role::Kernel;
            kernel_ = client;
        }
    }
    // The HELLO that just made a client a Device is excluded by !hello, so only later lines are
    // served.
    if (valid && !hello && state.Kind == Role::Device) {
        ServeDevice(client, message, sent);
        return;
    }
    CheckLines(sent);
    // Lines from strangers, and invalid device lines, must not reach the kernel at all.
    if (kernel_ != client) {
        CheckKernelGot(sent, {});
        return;
    }
    // A kernel line while a read is active falls through to the refusal check below.
    if (valid && !hello && !read_.Active) {
        ServeKernel(message, now, sent);
        return;
    }
    // A greeting's answer, or a refusal: the kernel's read, if one is in flight, goes on.
    const auto blank = parsed.Fault == wire::ParseFault::Blank;
    // Every line of the step goes back to the sender: none for a blank line, exactly one
    // otherwise.
    std::size_t lines = 0;
    for (const auto& line : sent) {
        Require(line.To == client);
        ++lines;
    }
    Require(lines == (blank ? 0u : 1u));
}

void RouterModel::Leave(relay::ClientId client, const Step& sent) {
    Require(IsJoined(client));
    // Copied before erase so the role survives the removal.
    const Client state = clients_[client];
    clients_.erase(client);
    Expected expected;
    // The kernel leaving drops its read without any reply, as nobody is left to receive one.
    if (state.Kind == Role::Kernel) {
        kernel_.reset();
        read_.Active = false;
    } else if (read_.Active) {
        read_.Awaited.erase(client);
        expected = EndReadIfDone();
    }
    CheckLines(sent);
    CheckKernelGot(sent, expected);
}

void RouterModel::Expire(relay::Clock::time_point now, const Step& sent) {
    Expected expected;
    // At or after the deadline every awaited mapper counts as silent, e.g. two mappers, one
    // answered 0x0F, the other silent: VALUE 0x0F; neither answered: ERR.
    if (read_.Active && now >= read_.Deadline) {
        read_.Awaited.clear();
        expected = EndReadIfDone();
    }
    CheckLines(sent);
    CheckKernelGot(sent, expected);
}

void RouterModel::ServeDevice(relay::ClientId client, const wire::Message& message,
                              const Step& sent) {
    Expected expected;
    if (message.Kind == LineKind::Map) {
        CheckMapReply(client, sent, Map(client, message.Address));
    } else if (message.Kind == LineKind::Answer && read_.Active && message.Tag == lastTag_ &&
               read_.Awaited.erase(client) > 0) {
        read_.Answered = true;
        // Starting from 0xFF, answers 0xF0 then 0x3C give 0x30.
        read_.Value &= message.Byte;
        expected = EndReadIfDone();
    } else if (message.Kind == LineKind::Interrupt && kernel_) {
        expected.Interrupt = message.Vector;
    }
    CheckLines(sent);
    CheckKernelGot(sent, expected);
}

void RouterModel::ServeKernel(const wire::Message& message, relay::Clock::time_point now,
                              const Step& sent) {
    const bool read = message.Kind == LineKind::KernelRead;
    const bool write = message.Kind == LineKind::KernelWrite;
    // A READ must reach exactly the mappers of its address, a WRITE likewise, and no other kernel
    // line reaches devices.
    const auto mappers = read || write ? MappersOf(message.Address) : std::set<relay::ClientId>{};
    Require(ReceiversOf(sent, LineKind::DeviceRead) == (read ? mappers : decltype(mappers){}));
    Require(ReceiversOf(sent, LineKind::DeviceWrite) == (write ? mappers : decltype(mappers){}));
    std::size_t lines = 0;
    for (const auto& line : sent) {
        if (line.To != *kernel_) {
            continue;
        }
        // The trailing newline is cut before parsing, as Parse takes the line without it.
        const auto parsed = wire::Parse(std::string_view(line.Line).substr(0, line.Line.size() - 1),
                                        wire::Receiver::Kernel);
        Require(parsed.Line.Kind == LineKind::Ok || parsed.Line.Kind == LineKind::Error);
        ++lines;
    }
    // A write, a non-access line, or a read nobody maps gets exactly one OK or ERR at once.
    if (!read || mappers.empty()) {
        Require(lines == 1);
        return;
    }
    // A read with mappers gets no immediate reply, and all device lines in the step share one tag.
    Require(lines == 0);
    std::uint32_t tag = 0;
    for (const auto& line : sent) {
        const auto parsed = wire::Parse(std::string_view(line.Line).substr(0, line.Line.size() - 1),
                                        wire::Receiver::Device);
        Require(tag == 0 || parsed.Line.Tag == tag);
        tag = parsed.Line.Tag;
    }
    // Tags strictly increase, so an answer tagged for an earlier read fails the match in
    // ServeDevice.
    Require(tag > lastTag_);
    lastTag_ = tag;
    // Value starts at kIdleBus so ANDing answers keeps only bits some mapper cleared.
    read_ = {.Active = true,
             .Address = message.Address,
             .Awaited = mappers,
             .Answered = false,
             .Value = kIdleBus,
             .Deadline = now + relay::kReadTimeout};
}

// True when the device maps the address now.
bool RouterModel::Map(relay::ClientId device, std::uint32_t address) {
    auto& addresses = clients_[device].Addresses;
    // Re-mapping an address already held succeeds even at the bound: with bound 2 and A, B mapped,
    // MAP A is true, MAP C false.
    if (!addresses.contains(address) && addresses.size() >= maxAddressesPerDevice_) {
        return false;
    }
    addresses.insert(address);
    return true;
}

RouterModel::Expected RouterModel::EndReadIfDone() {
    // Nothing is due while any mapper is still awaited; once ended, an empty Value means the reply
    // must be ERR.
    if (!read_.Active || !read_.Awaited.empty()) {
        return {};
    }
    read_.Active = false;
    return {.Reply = true,
            .Value = read_.Answered ? std::optional(read_.Value) : std::nullopt,
            .Interrupt = std::nullopt};
}

std::set<relay::ClientId> RouterModel::MappersOf(std::uint32_t address) const {
    std::set<relay::ClientId> mappers;
    for (const auto& [id, client] : clients_) {
        // Only devices count, since only ServeDevice adds addresses.
        if (client.Kind == Role::Device && client.Addresses.contains(address)) {
            mappers.insert(id);
        }
    }
    return mappers;
}

std::set<relay::ClientId> RouterModel::ReceiversOf(const Step& sent, LineKind kind) const {
    std::set<relay::ClientId> receivers;
    for (const auto& line : sent) {
        const auto parsed = wire::Parse(std::string_view(line.Line).substr(0, line.Line.size() - 1),
                                        wire::Receiver::Device);
        if (parsed.Fault == wire::ParseFault::None && parsed.Line.Kind == kind) {
            // A failed insert means one device got two such lines in one step.
            Require(receivers.insert(line.To).second);
        }
    }
    return receivers;
}

// Every line reaches a joined client, fits, parses back as that client reads it, and a device
// read or write goes to a mapper of its address.
void RouterModel::CheckLines(const Step& sent) const {
    for (const auto& line : sent) {
        Require(IsJoined(line.To));
        Require(line.Line.size() <= wire::kMaxLineLength);
        // The first newline must be the last character, so a line holds exactly one.
        Require(line.Line.find('\n') == line.Line.size() - 1);
        // The receiver is judged by kernel_ after this step's update, so a new kernel's reply
        // parses as a kernel reads it.
        const auto receiver = line.To == kernel_ ? wire::Receiver::Kernel : wire::Receiver::Device;
        const auto parsed =
            wire::Parse(std::string_view(line.Line).substr(0, line.Line.size() - 1), receiver);
        Require(parsed.Fault == wire::ParseFault::None);
        const auto kind = parsed.Line.Kind;
        if (kind == LineKind::DeviceRead || kind == LineKind::DeviceWrite) {
            const Client& client = clients_.at(line.To);
            Require(client.Kind == Role::Device && client.Addresses.contains(parsed.Line.Address));
        }
    }
}

// In a step that is not the kernel's own line: the read's one reply when it ends, an
// interrupt when one was requested, nothing else, and no device is asked to read or write.
void RouterModel::CheckKernelGot(const Step& sent, const Expected& expected) const {
    std::size_t replies = 0;
    std::size_t interrupts = 0;
    for (const auto& line : sent) {
        if (line.To != kernel_) {
            continue;
        }
        const auto message =
            wire::Parse(std::string_view(line.Line).substr(0, line.Line.size() - 1),
                        wire::Receiver::Kernel)
                .Line;
        if (message.Kind == LineKind::Interrupt) {
            Require(expected.Interrupt == message.Vector);
            ++interrupts;
        } else if (message.Kind == LineKind::Value) {
            // read_.Address stays set after the read ends, so the VALUE must name the address that
            // was read.
            Require(expected.Reply && expected.Value == message.Byte &&
                    message.Address == read_.Address);
            ++replies;
        } else {
            // Any other kernel line here is a read's reply, allowed only as ERR for a read nobody
            // answered.
            Require(expected.Reply && !expected.Value && message.Kind == LineKind::Error);
            ++replies;
        }
    }
    Require(replies == (expected.Reply ? 1u : 0u));
    Require(interrupts == (expected.Interrupt ? 1u : 0u));
    Require(ReceiversOf(sent, LineKind::DeviceRead).empty());
    Require(ReceiversOf(sent, LineKind::DeviceWrite).empty());
}

// A MAP's one reply goes to the device: OK when it maps the address, else ERR.
void RouterModel::CheckMapReply(relay::ClientId device, const Step& sent, bool mapped) {
    // The MAP's reply is the step's only line, and it goes to the mapping device.
    Require(sent.size() == 1 && sent.front().To == device);
    const auto& line = sent.front().Line;
    const auto reply =
        wire::Parse(std::string_view(line).substr(0, line.size() - 1), wire::Receiver::Device);
    Require(reply.Line.Kind == (mapped ? LineKind::Ok : LineKind::Error));
}

} // namespace router_fuzz
