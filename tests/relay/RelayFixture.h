#pragma once
// A private relay process for a test, and what the relay's tests do with it: raw clients that
// greet and map, a read through a fresh device, the relay's open sockets.

#include "bridge/RelayBridge.h"
#include "relay/KernelClient.h"
#include "testkit/QtEventLoop.h"
#include "testkit/RelayProcess.h"
#include "tests/relay/RawClient.h"
#include "tests/support/RecordingEvents.h"
#include "wire/WireProtocol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace relay_tests {

constexpr bridge::RegisterAddress kPort2Data = 0xFFFFD1;
constexpr bridge::RegisterAddress kPort4Data = 0xFFFFD3;

class RelayTest : public ::testing::Test {
protected:
    testing_support::RelayProcess relay;

    // Reads port 2 through a device that answers 0xEF: the relay still serves.
    std::uint8_t ReadThroughAFreshDevice() {
        bridge::RelayBridge device("panel");
        testing_support::RecordingEvents events(device);
        events.Answer = 0xEF;
        device.Connect();
        device.MapRegister(kPort2Data, 1);
        relay::KernelClient kernel;
        return testing_support::ServeWhile([&] { return kernel.Read(kPort2Data); });
    }

    // How many sockets the relay holds open, its listening socket included.
    std::size_t RelaySockets() const {
        const auto directory = "/proc/" + std::to_string(relay.Pid()) + "/fd";
        std::size_t sockets = 0;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            std::error_code error;
            sockets +=
                std::filesystem::read_symlink(entry.path(), error).string().starts_with("socket:");
        }
        return sockets;
    }

    // A device that has greeted and mapped the address.
    RawClient Mapper(std::string_view name, std::string_view address) {
        return MapperOn(relay.SocketPath(), name, address);
    }

    RawClient MapperOfPort2(std::string_view name) { return Mapper(name, "0xFFFFD1"); }

    static std::string Repeated(std::string_view line, int count) {
        std::string lines;
        for (int i = 0; i < count; ++i) {
            lines += line;
        }
        return lines;
    }

    // WRITE lines to port 4 of every byte in turn, over and over, so that a line lost or out of
    // order shows.
    static std::string KernelWrites(int count) {
        std::string lines;
        for (int i = 0; i < count; ++i) {
            wire::AppendLine(lines, {.Kind = wire::LineKind::KernelWrite,
                                     .Address = kPort4Data,
                                     .Byte = static_cast<std::uint8_t>(i)});
        }
        return lines;
    }

    // Sends count IRQ lines of the vector as fast as the relay takes them, then waits until the
    // relay has served them all.
    static void Flood(RawClient& device, std::size_t count, std::string_view vector) {
        constexpr std::size_t kLinesPerSend = 1000;
        std::string lines;
        for (std::size_t i = 0; i < kLinesPerSend; ++i) {
            lines += "IRQ " + std::string(vector) + "\n";
        }
        for (std::size_t sent = 0; sent < count; sent += kLinesPerSend) {
            ASSERT_TRUE(device.Say(lines));
        }
        device.Say("MAP 0xFFFFD7\n");
        ASSERT_EQ(device.Next(), "OK");
    }
};

} // namespace relay_tests
