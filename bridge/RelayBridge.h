#pragma once
// The DeviceBridge of the programs: a device client of the relay (tramlex) on RelaySocketPath().
//
// Connect and MapRegister wait for the relay's answer (at most kReplyTimeout) and raise
// BridgeError when it refuses, stays silent or is not there; the error names the relay's socket
// then, so that a program can tell its user where it looked. The events arrive from the Qt
// event loop of the calling thread, one at a time: a relay READ runs RegisterRead and answers
// the low 8 bits of AccessValue after it (a handler that leaves AccessValue alone answers what
// it held before); a WRITE runs RegisterWritten with the written byte. Lines that come while
// Connect or MapRegister waits are kept and delivered later from the event loop, never inside
// the call. The second value of both register events is the value MapRegister was given for
// the address.
//
// When the relay goes away, the events already received are still delivered (reads no longer
// are: nobody waits for their answer), then KernelStopped once if the kernel was running; after
// that the bridge stays quiet and RequestInterrupt raises BridgeError. Disconnect raises no
// event. A handler must not destroy the bridge.

#include "bridge/DeviceBridge.h"
#include "wire/LineSocket.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

class QObject;
class QSocketNotifier;

namespace bridge {

class RelayBridge : public DeviceBridge {
public:
    static constexpr std::chrono::milliseconds kReplyTimeout{2000};

    // deviceName: how the relay names this device in its messages; empty takes the
    // application's name.
    explicit RelayBridge(std::string deviceName = {});
    ~RelayBridge() override;

    void Connect() override;
    void Disconnect() override;
    void MapRegister(RegisterAddress address, std::int32_t value) override;
    void RequestInterrupt(InterruptVector vector) override;

private:
    void Handshake();
    wire::Message AwaitReply(wire::LineKind expected);
    // "the relay at <socket path> <what>".
    BridgeError RelayFault(const std::string& what) const;
    void SetAside(std::string_view line);
    bool TakePendingLine(std::string_view& line);
    void OnReadable();
    void ScheduleDelivery();
    void DeliverPending();
    void Dispatch(const wire::Message& message);
    void AnswerRead(const wire::Message& message);
    void LoseConnection();
    void StopWatching();
    std::int32_t MappedValue(RegisterAddress address) const;

    std::string deviceName_;
    std::string socketPath_; // of the last Connect
    wire::LineSocket socket_;
    std::unique_ptr<QObject> context_; // owns the notifier and the queued deliveries
    QSocketNotifier* notifier_ = nullptr;
    std::string setAside_; // lines received while a call waited for its answer
    std::size_t setAsideRead_ = 0;
    std::unordered_map<RegisterAddress, std::int32_t> mappedValues_;
    bool kernelRunning_ = false;
    bool delivering_ = false;
    bool deliveryScheduled_ = false;
};

} // namespace bridge
