#pragma once
// The contract through which a device program reaches the relay and the simulated kernel.
//
// Operations: Connect, Disconnect, MapRegister, RequestInterrupt, and the AccessValue property.
// Events (delivered to one DeviceBridgeEvents listener, on the program's one thread, one at a
// time): RegisterRead, RegisterWritten, KernelStarted, KernelStopped.
//
// AccessValue: a RegisterRead handler sets it, and after the handler the low 8 bits of
// AccessValue as it then stands are the answer (a handler that leaves it unset answers whatever
// it held before). Inside a RegisterWritten handler every get returns the written byte until the
// handler returns.

#include <cstdint>
#include <stdexcept>

namespace bridge {

// The programs hold addresses and vectors as signed 32-bit integers; lines carry them unsigned
// (wire::RegisterAddress, wire::InterruptVector).
// A 24-bit H8/3069F bus address.
using RegisterAddress = std::int32_t;
// One register access: the register is the low 8 bits; an answer may be negative as a whole.
using RegisterByte = std::int32_t;
using InterruptVector = std::int32_t;

// Raised by Connect and MapRegister when the relay refuses, and by RequestInterrupt when the
// relay is gone.
class BridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DeviceBridgeEvents {
public:
    // The second value of the register events is carried but means nothing to the programs.
    virtual void RegisterRead(RegisterAddress address, std::int32_t value) = 0;
    virtual void RegisterWritten(RegisterAddress address, std::int32_t value) = 0;
    virtual void KernelStarted() = 0;
    virtual void KernelStopped() = 0;

protected:
    ~DeviceBridgeEvents() = default;
};

// The value both programs pass as MapRegister's second argument.
inline constexpr std::int32_t MapRegisterFlag = 1;

class DeviceBridge {
public:
    DeviceBridge() = default;
    DeviceBridge(const DeviceBridge&) = delete;
    DeviceBridge& operator=(const DeviceBridge&) = delete;
    virtual ~DeviceBridge() = default;

    // The listener that receives the events; nullptr drops them.
    void SetEvents(DeviceBridgeEvents* events) { events_ = events; }

    virtual void Connect() = 0;
    // Always returns normally, connected or not.
    virtual void Disconnect() = 0;
    virtual void MapRegister(RegisterAddress address, std::int32_t value) = 0;
    virtual void RequestInterrupt(InterruptVector vector) = 0;

    RegisterByte AccessValue() const;
    void SetAccessValue(RegisterByte value);

protected:
    // Implementations deliver the events through these, which keep the AccessValue rules.
    // Returns the answer byte: the low 8 bits of AccessValue after the handler.
    std::uint8_t RaiseRegisterRead(RegisterAddress address, std::int32_t value);
    void RaiseRegisterWritten(RegisterAddress address, std::int32_t value, RegisterByte written);
    void RaiseKernelStarted();
    void RaiseKernelStopped();

private:
    DeviceBridgeEvents* events_ = nullptr;
    RegisterByte accessValue_ = 0;
    bool inWriteHandler_ = false;
    RegisterByte writtenValue_ = 0;
};

} // namespace bridge
