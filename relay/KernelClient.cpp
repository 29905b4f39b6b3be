/*
 * Every request is sent and then answered through AwaitAnswer, which reads lines with NextLine
 * until one is not an interrupt. NextLine queues interrupts in interrupts_, using kept_ to drop
 * repeats. It also stores an Error line's text in reason_, so the thrown KernelError carries it. A
 * closed socket (loss) is told from an open one (timeout) only by socket_.IsOpen.
 */
#include "relay/KernelClient.h"

#include <system_error>

namespace relay {
namespace {

using wire::LineKind;
using Clock = wire::LineSocket::Clock;

wire::RegisterAddress CheckedAddress(wire::RegisterAddress address) {
    // An address out of range is refused before anything is sent.
    if (address > wire::kMaxAddress) {
        throw KernelError("register address out of range: " + std::to_string(address));
    }
    return address;
}

} // namespace

KernelClient::KernelClient(const std::string& socketPath) {
    try {
        socket_ = wire::LineSocket::Connect(socketPath, kAnswerTimeout);
    } catch (const std::system_error& error) {
        throw KernelError(error.what());
    }
    const auto greeting = AwaitAnswer(Clock::now() + kAnswerTimeout);
    // The relay speaks first. Only after a matching greeting is HelloKernel sent, and Request then
    // requires Ok.
    if (greeting.Kind != LineKind::Greeting || greeting.Version != wire::kProtocolVersion) {
        throw KernelError("not a relay of protocol version 1 at " + socketPath);
    }
    Request({.Kind = LineKind::HelloKernel});
}

void KernelClient::Start() {
    Request({.Kind = LineKind::Start});
}

void KernelClient::Stop() {
    Request({.Kind = LineKind::Stop});
}

std::uint8_t KernelClient::Read(wire::RegisterAddress address) {
    const auto wanted = CheckedAddress(address);
    if (!socket_.Send({.Kind = LineKind::KernelRead, .Address = wanted})) {
        FailConnection();
    }
    const auto answer = AwaitAnswer(Clock::now() + kAnswerTimeout);
    if (answer.Kind == LineKind::Error) {
        throw KernelError(reason_);
    }
    // The answer must be a Value for the same address; any other line is out of turn.
    if (answer.Kind != LineKind::Value || answer.Address != wanted) {
        throw KernelError("the relay answered out of turn");
    }
    return answer.Byte;
}

void KernelClient::Write(wire::RegisterAddress address, std::uint8_t value) {
    Request({.Kind = LineKind::KernelWrite, .Address = CheckedAddress(address), .Byte = value});
}

std::optional<wire::InterruptVector>
KernelClient::WaitForInterrupt(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    wire::Message message;
    // The loop has no body. It reads until an interrupt is queued, the deadline passes or the
    // connection is gone.
    while (interrupts_.empty() && NextLine(message, deadline)) {
    }
    if (interrupts_.empty()) {
        // A timeout on an open socket is not an error. A closed one with nothing queued throws.
        if (!socket_.IsOpen()) {
            FailConnection();
        }
        return std::nullopt;
    }
    const auto vector = interrupts_.front();
    interrupts_.pop_front();
    // Clearing the bit lets the same vector be queued again once this one is taken.
    kept_.reset(vector);
    return vector;
}

std::vector<wire::InterruptVector> KernelClient::TakeInterrupts() {
    // What has arrived unread counts too.
    wire::Message message;
    // A deadline of now takes in only lines already there without waiting for more.
    while (NextLine(message, Clock::now())) {
    }
    // Interrupts already queued are still handed out after a loss. The next call then throws.
    if (interrupts_.empty() && !socket_.IsOpen()) {
        FailConnection();
    }
    std::vector<wire::InterruptVector> taken(interrupts_.begin(), interrupts_.end());
    interrupts_.clear();
    kept_.reset();
    return taken;
}

void KernelClient::Request(const wire::Message& request) {
    if (!socket_.Send(request)) {
        FailConnection();
    }
    const auto answer = AwaitAnswer(Clock::now() + kAnswerTimeout);
    if (answer.Kind == LineKind::Error) {
        throw KernelError(reason_);
    }
    if (answer.Kind != LineKind::Ok) {
        throw KernelError("the relay answered out of turn");
    }
}

wire::Message KernelClient::AwaitAnswer(Clock::time_point deadline) {
    wire::Message message;
    while (NextLine(message, deadline)) {
        // Interrupts arriving before the answer were already queued by NextLine and are passed
        // over here.
        if (message.Kind != LineKind::Interrupt) {
            return message;
        }
    }
    if (!socket_.IsOpen()) {
        FailConnection();
    }
    throw KernelError("the relay did not answer in time");
}

// The next line before the deadline; interrupts are kept as they pass. False on timeout or
// when the connection is gone.
bool KernelClient::NextLine(wire::Message& message, Clock::time_point deadline) {
    while (true) {
        std::string_view line;
        const auto status = socket_.WaitLine(line, deadline);
        if (status == wire::WaitStatus::Timeout) {
            return false;
        }
        // Any status other than Line or Timeout closes the socket, so IsOpen reports the loss to
        // the callers.
        if (status != wire::WaitStatus::Line) {
            socket_.Close();
            return false;
        }
        const auto parsed = wire::Parse(line, wire::Receiver::Kernel);
        // A line that fails to parse is skipped, and the wait continues to the same deadline.
        if (parsed.Fault != wire::ParseFault::None) {
            continue;
        }
        message = parsed.Line;
        if (message.Kind == LineKind::Interrupt) {
            Keep(message.Vector);
        }
        if (message.Kind == LineKind::Error) {
            reason_ = message.Text;
        }
        return true;
    }
}

void KernelClient::Keep(wire::InterruptVector vector) {
    // Vectors 3, 5 and 3 arriving before any take leave the queue as 3, 5.
    if (!kept_.test(vector)) {
        kept_.set(vector);
        interrupts_.push_back(vector);
    }
}

// The socket is closed before throwing, so IsConnected is false from then on.
void KernelClient::FailConnection() {
    socket_.Close();
    throw KernelError(wire::kConnectionLost);
}

} // namespace relay
