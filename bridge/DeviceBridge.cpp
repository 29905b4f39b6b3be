/*
 * Keeps the AccessValue rules for every bridge implementation. Each Raise method passes one event
 * to the listener, if there is one. RaiseRegisterRead turns AccessValue, as it stands after the
 * handler, into the answer byte. RaiseRegisterWritten shows the written byte to getters only while
 * its handler runs.
 */
#include "bridge/DeviceBridge.h"

namespace bridge {

RegisterByte DeviceBridge::AccessValue() const {
    return inWriteHandler_ ? writtenValue_ : accessValue_;
}

void DeviceBridge::SetAccessValue(RegisterByte value) {
    accessValue_ = value;
}

std::uint8_t DeviceBridge::RaiseRegisterRead(RegisterAddress address, std::int32_t value) {
    if (events_ != nullptr) {
        events_->RegisterRead(address, value);
    }
    // With no listener the answer is whatever AccessValue last held; for example, 0x1FF gives
    // 0xFF.
    return static_cast<std::uint8_t>(accessValue_ & 0xFF);
}

void DeviceBridge::RaiseRegisterWritten(RegisterAddress address, std::int32_t value,
                                        RegisterByte written) {
    if (events_ == nullptr) {
        return;
    }
    // The written byte stays readable for the whole handler, whatever the handler sets.
    struct WriteScope {
        DeviceBridge& bridge;
        // The flag clears even if the handler throws, so later gets see accessValue_ again.
        ~WriteScope() { bridge.inWriteHandler_ = false; }
    } scope{*this};
    writtenValue_ = written;
    inWriteHandler_ = true;
    events_->RegisterWritten(address, value);
}

void DeviceBridge::RaiseKernelStarted() {
    if (events_ != nullptr) {
        events_->KernelStarted();
    }
}

void DeviceBridge::RaiseKernelStopped() {
    if (events_ != nullptr) {
        events_->KernelStopped();
    }
}

} // namespace bridge
