/*
 * Connects a device program to the relay over a line socket and turns the relay's lines into
 * DeviceBridge events. Connect resolves the socket path and exchanges the greeting and HELLO, then
 * watches the socket with a notifier. Synchronous calls such as MapRegister wait in AwaitReply,
 * which sets aside any event lines that arrive first. DeliverPending parses and dispatches event
 * lines, set aside or read by the notifier, from the Qt event loop, and never nests. A lost
 * connection is reported as KernelStopped on the next delivery if a kernel was running.
 */
#include "bridge/RelayBridge.h"

#include "wire/RelaySocketPath.h"
#include "wire/SocketDirectory.h"

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>

#include <algorithm>
#include <functional>
#include <system_error>

namespace bridge {
namespace {

using wire::LineKind;

constexpr const char* kFallbackName = "device";
constexpr const char* kNotConnected = "not connected to the relay";

// Characters that wire does not allow in device names become '_' and the name is cut to
// wire::kMaxNameLength. An empty name first takes the application's name, and a result that wire
// still rejects becomes kFallbackName.
std::string UsableName(std::string name) {
    if (name.empty()) {
        name = QCoreApplication::applicationName().toStdString();
    }
    std::replace_if(name.begin(), name.end(), std::not_fn(wire::IsDeviceNameCharacter), '_');
    name.resize(std::min(name.size(), wire::kMaxNameLength));
    return wire::IsDeviceName(name) ? name : kFallbackName;
}

bool IsEvent(LineKind kind) {
    return kind == LineKind::DeviceRead || kind == LineKind::DeviceWrite ||
           kind == LineKind::KernelStarted || kind == LineKind::KernelStopped;
}

} // namespace

RelayBridge::RelayBridge(std::string deviceName)
    : deviceName_(UsableName(std::move(deviceName))), context_(std::make_unique<QObject>()) {}

RelayBridge::~RelayBridge() {
    Disconnect();
}

void RelayBridge::Connect() {
    // Connect starts from a fresh socket, with no set-aside lines or mapped values left from an
    // earlier connection.
    Disconnect();
    try {
        socketPath_ = wire::RelaySocketPath();
        socket_ = wire::LineSocket::Connect(socketPath_, kReplyTimeout);
        Handshake();
    } catch (const std::system_error& error) {
        Disconnect();
        throw BridgeError(error.what());
    } catch (const wire::SocketDirectoryError& error) {
        Disconnect();
        throw BridgeError(error.what());
    } catch (const BridgeError&) {
        Disconnect();
        throw;
    }
    // The notifier is made only after the handshake, so lines that arrive during the handshake are
    // taken by AwaitReply rather than OnReadable. Its parent context_ deletes it with the bridge.
    notifier_ = new QSocketNotifier(socket_.Fd(), QSocketNotifier::Read, context_.get());
    QObject::connect(notifier_, &QSocketNotifier::activated, context_.get(),
                     [this] { OnReadable(); });
}

void RelayBridge::Handshake() {
    const auto greeting = AwaitReply(LineKind::Greeting);
    // A relay that speaks another protocol version is refused before the device introduces itself.
    if (greeting.Version != wire::kProtocolVersion) {
        throw RelayFault("speaks protocol version " + std::to_string(greeting.Version));
    }
    if (!socket_.Send({.Kind = LineKind::HelloDevice, .Text = deviceName_})) {
        throw BridgeError(wire::kConnectionLost);
    }
    AwaitReply(LineKind::Ok);
}

// Also forgets mapped registers and set-aside lines, and clears kernelRunning_ without raising
// KernelStopped.
void RelayBridge::Disconnect() {
    StopWatching();
    socket_.Reset();
    setAside_.clear();
    setAsideRead_ = 0;
    mappedValues_.clear();
    kernelRunning_ = false;
}

void RelayBridge::MapRegister(RegisterAddress address, std::int32_t value) {
    // The range is checked before the connection, so a bad address fails the same way whether
    // connected or not.
    if (address < 0 || static_cast<wire::RegisterAddress>(address) > wire::kMaxAddress) {
        throw BridgeError("register address out of range: " + std::to_string(address));
    }
    if (!socket_.IsOpen()) {
        throw BridgeError(kNotConnected);
    }
    if (!socket_.Send(
            {.Kind = LineKind::Map, .Address = static_cast<wire::RegisterAddress>(address)})) {
        throw BridgeError(wire::kConnectionLost);
    }
    AwaitReply(LineKind::Ok);
    // Recorded only after the relay's OK; MappedValue passes it as the second value of this
    // register's later events, and 0 for addresses never mapped.
    mappedValues_[address] = value;
}

void RelayBridge::RequestInterrupt(InterruptVector vector) {
    if (!socket_.IsOpen()) {
        throw BridgeError(kNotConnected);
    }
    if (vector < 0 || static_cast<wire::InterruptVector>(vector) > wire::kMaxVector) {
        throw BridgeError("interrupt vector out of range: " + std::to_string(vector));
    }
    if (!socket_.Send(
            {.Kind = LineKind::Interrupt, .Vector = static_cast<wire::InterruptVector>(vector)})) {
        // What the relay sent before it went is still read and delivered from the event loop.
        throw BridgeError(wire::kConnectionLost);
    }
}

wire::Message RelayBridge::AwaitReply(LineKind expected) {
    // Whatever the call ends with, the events it set aside or left unread come from the loop.
    struct DeliverLater {
        RelayBridge& Bridge;
        ~DeliverLater() {
            if (Bridge.socket_.HasLine() || !Bridge.setAside_.empty()) {
                Bridge.ScheduleDelivery();
            }
        }
    } deliverLater{*this};
    const auto deadline = wire::LineSocket::Clock::now() + kReplyTimeout;
    while (true) {
        std::string_view line;
        const auto status = socket_.WaitLine(line, deadline);
        if (status == wire::WaitStatus::Timeout) {
            throw RelayFault("did not answer in time");
        }
        if (status != wire::WaitStatus::Line) {
            LoseConnection();
            throw BridgeError(wire::kConnectionLost);
        }
        const auto parsed = wire::Parse(line, wire::Receiver::Device);
        const auto kind = parsed.Line.Kind;
        if (parsed.Fault == wire::ParseFault::None && kind == expected) {
            return parsed.Line;
        }
        if (parsed.Fault == wire::ParseFault::None && kind == LineKind::Error) {
            throw RelayFault("refused: " + std::string(parsed.Line.Text));
        }
        // Any other line during the wait is a fault, except events, which are kept so the program
        // still sees them after the reply.
        if (parsed.Fault != wire::ParseFault::None || !IsEvent(kind)) {
            throw RelayFault("answered out of turn: " + std::string(line));
        }
        SetAside(line);
    }
}

BridgeError RelayBridge::RelayFault(const std::string& what) const {
    return BridgeError("the relay at " + socketPath_ + " " + what);
}

void RelayBridge::SetAside(std::string_view line) {
    setAside_.append(line);
    setAside_ += '\n';
}

// Set-aside lines come out first, in arrival order. The buffer is emptied and the socket's lines
// are read only once every set-aside line has been taken.
bool RelayBridge::TakePendingLine(std::string_view& line) {
    if (setAsideRead_ < setAside_.size()) {
        const auto end = setAside_.find('\n', setAsideRead_);
        line = std::string_view(setAside_).substr(setAsideRead_, end - setAsideRead_);
        setAsideRead_ = end + 1;
        return true;
    }
    setAside_.clear();
    setAsideRead_ = 0;
    switch (socket_.TakeLine(line)) {
    case wire::LineStatus::Line:
        return true;
    // A line too long for the buffer ends the connection. Reset drops what remains, so
    // DeliverPending stops and raises KernelStopped if a kernel was running.
    case wire::LineStatus::TooLong:
        LoseConnection();
        socket_.Reset();
        return false;
    case wire::LineStatus::NeedMore:
        return false;
    }
    return false;
}

void RelayBridge::OnReadable() {
    if (delivering_) {
        // A handler runs a nested event loop: hold the socket until the handler returns.
        notifier_->setEnabled(false);
        return;
    }
    // On end of stream or a read error the connection closes, but lines already buffered are still
    // delivered below.
    if (!socket_.Receive()) {
        LoseConnection();
    }
    DeliverPending();
}

void RelayBridge::ScheduleDelivery() {
    // At most one delivery is queued at a time. The flag clears before DeliverPending runs, so a
    // handler may queue another.
    if (deliveryScheduled_) {
        return;
    }
    deliveryScheduled_ = true;
    QMetaObject::invokeMethod(
        context_.get(),
        [this] {
            deliveryScheduled_ = false;
            DeliverPending();
        },
        Qt::QueuedConnection);
}

void RelayBridge::DeliverPending() {
    // Stops re-entry from a nested event loop inside a handler; the notifier, disabled by
    // OnReadable meanwhile, is enabled again below.
    if (delivering_) {
        return;
    }
    delivering_ = true;
    std::string_view line;
    while (TakePendingLine(line)) {
        const auto parsed = wire::Parse(line, wire::Receiver::Device);
        // A line that fails to parse is dropped without ending the connection.
        if (parsed.Fault == wire::ParseFault::None) {
            Dispatch(parsed.Line);
        }
    }
    delivering_ = false;
    if (notifier_ != nullptr && !notifier_->isEnabled()) {
        notifier_->setEnabled(true);
    }
    if (!socket_.IsOpen() && kernelRunning_) {
        kernelRunning_ = false;
        RaiseKernelStopped();
    }
}

void RelayBridge::Dispatch(const wire::Message& message) {
    const auto address = static_cast<RegisterAddress>(message.Address);
    switch (message.Kind) {
    case LineKind::DeviceRead:
        AnswerRead(message);
        break;
    case LineKind::DeviceWrite:
        RaiseRegisterWritten(address, MappedValue(address), message.Byte);
        break;
    case LineKind::KernelStarted:
        kernelRunning_ = true;
        RaiseKernelStarted();
        break;
    case LineKind::KernelStopped:
        kernelRunning_ = false;
        RaiseKernelStopped();
        break;
    default:
        // A late OK, or an ERR about an interrupt request, asks nothing of the program.
        break;
    }
}

void RelayBridge::AnswerRead(const wire::Message& message) {
    if (!socket_.IsOpen()) {
        // Nobody waits for the answer any more; the program keeps what the read would change.
        return;
    }
    const auto address = static_cast<RegisterAddress>(message.Address);
    // The handler's AccessValue becomes the answer, and the read's tag goes back with it so the
    // relay can match the answer to its read.
    const auto answer = RaiseRegisterRead(address, MappedValue(address));
    if (socket_.IsOpen()) {
        // An answer the relay can no longer take needs nothing more: its end of stream follows.
        socket_.Send({.Kind = LineKind::Answer, .Byte = answer, .Tag = message.Tag});
    }
}

void RelayBridge::LoseConnection() {
    StopWatching();
    socket_.Close();
    // Delivery is queued so that KernelStopped, if due, comes from the event loop and not from
    // inside the caller.
    ScheduleDelivery();
}

void RelayBridge::StopWatching() {
    if (notifier_ != nullptr) {
        notifier_->setEnabled(false);
        // deleteLater, because this can run from inside the notifier's own activated signal.
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
}

std::int32_t RelayBridge::MappedValue(RegisterAddress address) const {
    const auto found = mappedValues_.find(address);
    return found != mappedValues_.end() ? found->second : 0;
}

} // namespace bridge
