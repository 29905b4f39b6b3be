#pragma once
// A DeviceBridge for the programs' own tests: records every call, lets a test raise the events
// and make Connect, the n-th MapRegister or RequestInterrupt fail.

#include "bridge/DeviceBridge.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class FakeDeviceBridge : public bridge::DeviceBridge {
public:
    struct Mapping {
        bridge::RegisterAddress Address;
        std::int32_t Value;
        bool operator==(const Mapping&) const = default;
    };

    void Connect() override;
    void Disconnect() override;
    void MapRegister(bridge::RegisterAddress address, std::int32_t value) override;
    void RequestInterrupt(bridge::InterruptVector vector) override;

    // Failure injection.
    bool FailConnect = false;
    int FailMapRegisterAt = 0; // 1-based index of the MapRegister call that fails; 0: none
    bool FailRequestInterrupt = false;

    // What the program did, in order.
    std::vector<std::string> Calls;
    std::vector<Mapping> Mappings; // successful MapRegister calls only
    std::vector<bridge::InterruptVector> Interrupts;
    int ConnectCount = 0;
    int DisconnectCount = 0;
    int MapRegisterCount = 0;

    // Events as the relay would deliver them. KernelRead returns the answer byte.
    std::uint8_t KernelRead(bridge::RegisterAddress address);
    // The whole 32-bit AccessValue after the read handler, for answers that are negative.
    bridge::RegisterByte KernelReadWhole(bridge::RegisterAddress address);
    void KernelWrite(bridge::RegisterAddress address, bridge::RegisterByte value);
    void StartKernel() { RaiseKernelStarted(); }
    void StopKernel() { RaiseKernelStopped(); }
};

} // namespace testing_support
