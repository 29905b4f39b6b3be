/*
 * Applies the relay's rules to the lines clients send and passes every reply, interrupt and close
 * to the Outbox. It keeps each client's role, which client is the kernel, whether the kernel runs,
 * and the single read in flight. Receive parses a line and dispatches by role: strangers must
 * greet, devices map, answer and raise interrupts, and the kernel starts, stops, reads and writes.
 * A read asks every mapper, ANDs their answers from all ones, and ends through EndRead when each
 * has answered or left, or when Expire finds its deadline reached. Leave undoes a client's share
 * of this state.
 */
#include "relay/Router.h"

namespace relay {
namespace {

using wire::LineKind;
using wire::Message;

// No device pulls a line low: the bus reads all ones.
constexpr std::uint8_t kIdleBus = 0xFF;

// Builds the refusal for a line whose kind the sender's role never sends, from the parser's usage
// text and the role that does send it.
std::string OnlySentBy(std::string_view usage, std::string_view sender) {
    return std::string(usage) + ": only " + std::string(sender) + " sends this";
}

} // namespace

void Router::Join(ClientId client) {
    // Any earlier state under this id is replaced by a fresh Stranger, and the greeting goes out
    // before any line is read.
    clients_[client] = Client{};
    outbox_.Send(client, {.Kind = LineKind::Greeting, .Version = wire::kProtocolVersion});
}

void Router::Receive(ClientId client, std::string_view line, Clock::time_point now) {
    const auto found = clients_.find(client);
    // A client that never joined or has already left is ignored, so lines still arriving after
    // Leave get no reply.
    if (found == clients_.end()) {
        return;
    }
    Client& state = found->second;
    const auto parsed = wire::Parse(line, wire::Receiver::Relay);
    if (parsed.Fault == wire::ParseFault::Blank) {
        return;
    }
    if (parsed.Fault != wire::ParseFault::None) {
        Refuse(client, wire::DescribeFault(parsed));
        return;
    }
    const Message& message = parsed.Line;
    const bool hello =
        message.Kind == LineKind::HelloDevice || message.Kind == LineKind::HelloKernel;
    if (state.Kind == Role::Stranger) {
        hello ? Greet(client, state, message)
              : Refuse(client, "say HELLO DEVICE <name> or HELLO KERNEL first");
    } else if (hello) {
        Refuse(client, "already greeted");
    } else if (state.Kind == Role::Device) {
        ServeDevice(client, parsed);
    } else if (IsWaiting(client)) {
        Refuse(client,
               "wait for the answer to READ " + wire::AddressText(read_.Address) + " first");
    } else {
        ServeKernel(parsed, now);
    }
}

void Router::Leave(ClientId client) {
    const auto found = clients_.find(client);
    if (found == clients_.end()) {
        return;
    }
    // The state is moved out before the entry is erased, because StopAwaiting still needs the
    // device's name for its message.
    const Client state = std::move(found->second);
    clients_.erase(found);
    if (state.Kind == Role::Device) {
        addresses_.Remove(client);
        StopAwaiting(client, state.Name);
    } else if (state.Kind == Role::Kernel) {
        kernel_.reset();
        // Clearing the read makes any later answer fail TakeAnswer's check, and no reply is sent
        // because the kernel is gone.
        read_.Active = false;
        if (kernelRunning_) {
            kernelRunning_ = false;
            TellDevices(LineKind::KernelStopped);
        }
    }
}

void Router::Expire(Clock::time_point now) {
    // The read expires when now equals the deadline, not only after it.
    if (!read_.Active || now < read_.Deadline) {
        return;
    }
    // At least one device answered, so the silent ones count as all ones and the value is reported
    // instead of an error.
    if (read_.Answered) {
        AnswerRead();
    } else {
        // Awaited cannot be empty here, because a read whose last awaited device answered or left
        // has already ended. begin() names the lowest id in the ordered set.
        FailRead("device " + NameOf(*read_.Awaited.begin()) + " did not answer READ " +
                 wire::AddressText(read_.Address) + " in time");
    }
}

std::optional<Clock::time_point> Router::NextDeadline() const {
    return read_.Active ? std::optional(read_.Deadline) : std::nullopt;
}

bool Router::IsWaiting(ClientId client) const {
    return read_.Active && kernel_ == client;
}

void Router::Greet(ClientId client, Client& state, const Message& hello) {
    if (hello.Kind == LineKind::HelloKernel) {
        // A second kernel gets its error and is then closed once that error is out. It stays a
        // Stranger in clients_ until Leave.
        if (kernel_) {
            Refuse(client, "a kernel is already connected");
            outbox_.Close(client);
            return;
        }
        state.Kind = Role::Kernel;
        kernel_ = client;
        outbox_.Send(client, {.Kind = LineKind::Ok});
        return;
    }
    state.Kind = Role::Device;
    state.Name = hello.Text;
    outbox_.Send(client, {.Kind = LineKind::Ok});
    if (kernelRunning_) {
        outbox_.Send(client, {.Kind = LineKind::KernelStarted});
    }
}

void Router::ServeDevice(ClientId client, const wire::ParseResult& parsed) {
    const Message& message = parsed.Line;
    switch (message.Kind) {
    case LineKind::Map:
        Map(client, parsed);
        break;
    case LineKind::Answer:
        TakeAnswer(client, message);
        break;
    case LineKind::Interrupt:
        if (kernel_) {
            outbox_.RequestInterrupt(*kernel_, message.Vector);
        }
        break;
    default:
        Refuse(client, OnlySentBy(parsed.Usage, "the kernel"));
        break;
    }
}

void Router::Map(ClientId client, const wire::ParseResult& parsed) {
    const std::uint32_t address = parsed.Line.Address;
    // Re-mapping an address the device already maps skips the bound, so it is acknowledged without
    // counting again.
    if (!addresses_.Maps(client, address)) {
        if (addresses_.CountOf(client) >= maxAddressesPerDevice_) {
            Refuse(client, std::string(parsed.Usage) + ": a device maps at most " +
                               std::to_string(maxAddressesPerDevice_) + " addresses");
            return;
        }
        addresses_.Add(client, address);
    }
    outbox_.Send(client, {.Kind = LineKind::Ok});
}

void Router::ServeKernel(const wire::ParseResult& parsed, Clock::time_point now) {
    const Message& message = parsed.Line;
    switch (message.Kind) {
    case LineKind::Start:
    case LineKind::Stop:
        // The state is set and told to every device even when it does not change, for example STOP
        // while stopped.
        kernelRunning_ = message.Kind == LineKind::Start;
        TellDevices(kernelRunning_ ? LineKind::KernelStarted : LineKind::KernelStopped);
        outbox_.Send(*kernel_, {.Kind = LineKind::Ok});
        break;
    case LineKind::KernelRead:
        StartRead(message.Address, now);
        break;
    case LineKind::KernelWrite:
        Write(message.Address, message.Byte);
        break;
    default:
        Refuse(*kernel_, OnlySentBy(parsed.Usage, "a device"));
        break;
    }
}

void Router::StartRead(std::uint32_t address, Clock::time_point now) {
    const auto mappers = addresses_.MappersOf(address);
    if (mappers.empty()) {
        Refuse(*kernel_, "no device maps " + wire::AddressText(address));
        return;
    }
    read_.Active = true;
    read_.Address = address;
    // A new tag per read lets TakeAnswer drop a late answer. For example, an answer tagged 3 is
    // dropped once read 4 has started.
    read_.Tag = ++lastTag_;
    // The answer starts at all ones so the AND works. Answers 0xF0 and 0x3C give 0x30.
    read_.Answer = kIdleBus;
    read_.Answered = false;
    read_.Awaited.clear();
    read_.Deadline = now + kReadTimeout;
    for (const auto& mapper : mappers) {
        read_.Awaited.insert(mapper.Id);
        outbox_.Send(mapper.Id,
                     {.Kind = LineKind::DeviceRead, .Address = address, .Tag = read_.Tag});
    }
}

void Router::TakeAnswer(ClientId client, const Message& answer) {
    if (!read_.Active || answer.Tag != read_.Tag) {
        return;
    }
    // An answer from a device that was not asked, or that has already answered, is dropped.
    if (read_.Awaited.erase(client) == 0) {
        return;
    }
    read_.Answer &= answer.Byte;
    read_.Answered = true;
    if (read_.Awaited.empty()) {
        AnswerRead();
    }
}

// A device that leaves drives no line any more: the read goes on with the others, and fails
// only when it was the last one asked and nobody answered.
void Router::StopAwaiting(ClientId client, std::string_view leaverName) {
    // This goes on only when a read is active, the leaver was still awaited, and it was the last
    // one awaited.
    if (!read_.Active || read_.Awaited.erase(client) == 0 || !read_.Awaited.empty()) {
        return;
    }
    if (read_.Answered) {
        AnswerRead();
    } else {
        FailRead("device " + std::string(leaverName) + " left before answering READ " +
                 wire::AddressText(read_.Address));
    }
}

void Router::Write(std::uint32_t address, std::uint8_t byte) {
    const auto mappers = addresses_.MappersOf(address);
    if (mappers.empty()) {
        Refuse(*kernel_, "no device maps " + wire::AddressText(address));
        return;
    }
    for (const auto& mapper : mappers) {
        outbox_.Send(mapper.Id, {.Kind = LineKind::DeviceWrite, .Address = address, .Byte = byte});
    }
    // The kernel gets OK right after the writes are queued; devices send no answer to a write.
    outbox_.Send(*kernel_, {.Kind = LineKind::Ok});
}

void Router::TellDevices(LineKind kind) {
    for (const auto& [id, client] : clients_) {
        if (client.Kind == Role::Device) {
            outbox_.Send(id, {.Kind = kind});
        }
    }
}

void Router::EndRead(const Message& reply) {
    // The read is cleared before replying; with no kernel connected the reply is dropped.
    read_.Active = false;
    if (kernel_) {
        outbox_.Send(*kernel_, reply);
    }
}

// The wired AND of the answers that came.
void Router::AnswerRead() {
    EndRead({.Kind = LineKind::Value, .Address = read_.Address, .Byte = read_.Answer});
}

void Router::FailRead(std::string reason) {
    EndRead({.Kind = LineKind::Error, .Text = reason});
}

void Router::Refuse(ClientId client, std::string reason) {
    outbox_.Send(client, {.Kind = LineKind::Error, .Text = reason});
}

std::string Router::NameOf(ClientId client) const {
    const auto found = clients_.find(client);
    // An id no longer in clients_ is named "?".
    return found != clients_.end() ? found->second.Name : std::string("?");
}

} // namespace relay
