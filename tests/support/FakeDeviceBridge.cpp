/*
 * Implements the fake bridge's overrides and the helpers that stand in for a relay. Each override
 * appends its name to Calls before any injected failure, so a call that throws still shows in the
 * order of calls. MapRegister and RequestInterrupt keep their arguments only when they succeed,
 * and the Kernel* helpers raise the same events a relay would deliver.
 */
#include "tests/support/FakeDeviceBridge.h"

namespace testing_support {

void FakeDeviceBridge::Connect() {
    Calls.push_back("Connect");
    ++ConnectCount;
    if (FailConnect) {
        throw bridge::BridgeError("connection refused");
    }
}

void FakeDeviceBridge::Disconnect() {
    Calls.push_back("Disconnect");
    ++DisconnectCount;
}

void FakeDeviceBridge::MapRegister(bridge::RegisterAddress address, std::int32_t value) {
    Calls.push_back("MapRegister");
    ++MapRegisterCount;
    // The count has already been raised, so FailMapRegisterAt = 2 makes the second call throw and
    // leaves its mapping out of Mappings; the default 0 never matches.
    if (MapRegisterCount == FailMapRegisterAt) {
        throw bridge::BridgeError("map refused");
    }
    Mappings.push_back({address, value});
}

void FakeDeviceBridge::RequestInterrupt(bridge::InterruptVector vector) {
    Calls.push_back("RequestInterrupt");
    if (FailRequestInterrupt) {
        throw bridge::BridgeError("relay gone");
    }
    Interrupts.push_back(vector);
}

std::uint8_t FakeDeviceBridge::KernelRead(bridge::RegisterAddress address) {
    return RaiseRegisterRead(address, 0);
}

bridge::RegisterByte FakeDeviceBridge::KernelReadWhole(bridge::RegisterAddress address) {
    // The answer comes from AccessValue as the read handler left it, not from the byte
    // RaiseRegisterRead returns, so a negative answer such as -1 comes back whole.
    RaiseRegisterRead(address, 0);
    return AccessValue();
}

void FakeDeviceBridge::KernelWrite(bridge::RegisterAddress address, bridge::RegisterByte value) {
    RaiseRegisterWritten(address, 0, value);
}

} // namespace testing_support
