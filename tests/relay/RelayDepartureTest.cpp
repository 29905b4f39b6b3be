// Clients that do not read their answers. One that leaves still has what it sent served, in
// order, on every run, however much of it the relay had yet to read; one that stays connected
// is dropped once the relay holds too much for it.

#include "tests/relay/RelayFixture.h"
#include "wire/WireProtocol.h"

#include <gtest/gtest.h>

#include <future>

namespace relay_tests {
namespace {

constexpr std::uint32_t kPort4Data = 0xFFFFD3;

// Every byte in turn, over and over, so that a line lost or out of order shows.
std::string KernelWrites(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
        wire::AppendLine(lines, {.Kind = wire::LineKind::KernelWrite,
                                 .Address = kPort4Data,
                                 .Byte = static_cast<std::uint8_t>(i)});
    }
    return lines;
}

TEST_F(RelayTest, AKernelThatClosesWithoutReadingHasEveryWriteDelivered) {
    constexpr int kWrites = 65536;
    RawClient device = Mapper("port4", "0xFFFFD3");
    const std::string writes = KernelWrites(kWrites);

    auto kernel = std::async(std::launch::async, [&] {
        RawClient leaving(relay.SocketPath());
        leaving.EnlargeSendBuffer();
        leaving.Greet("HELLO KERNEL");
        return leaving.SayInPieces(writes);
    });

    // The relay sends a kernel's WRITE on as it stands.
    std::string_view expected = writes;
    for (int i = 0; i < kWrites; ++i) {
        const auto end = expected.find('\n');
        ASSERT_EQ(device.Next(), expected.substr(0, end)) << i;
        expected.remove_prefix(end + 1);
    }
    EXPECT_TRUE(kernel.get());
}

TEST_F(RelayTest, ADeviceThatClosesWithoutReadingHasItsLastInterruptDelivered) {
    constexpr int kMaps = 50000;
    RawClient kernel(relay.SocketPath());
    kernel.Greet("HELLO KERNEL");
    {
        RawClient leaving(relay.SocketPath());
        leaving.EnlargeSendBuffer();
        leaving.Greet("HELLO DEVICE leaving");
        // One address over and over: every line is answered, and only one is mapped.
        ASSERT_TRUE(leaving.SayInPieces(Repeated("MAP 0xFFFFD1\n", kMaps) + "IRQ 7\n"));
    }

    EXPECT_EQ(kernel.Next(), "IRQ 7");
}

TEST_F(RelayTest, ADeviceThatStaysButNeverReadsIsDroppedOnceTooMuchWaitsForIt) {
    constexpr int kMaps = 500000; // 1.5 MB of answers: well beyond what the relay holds
    RawClient device(relay.SocketPath());
    device.Greet("HELLO DEVICE deaf");

    device.SayInPieces(Repeated("MAP 0xFFFFD1\n", kMaps));

    int answers = 0;
    std::string line;
    while ((line = device.Next()) == "OK") {
        ++answers;
    }
    EXPECT_EQ(line, "<closed>");
    EXPECT_LT(answers, kMaps);
}

} // namespace
} // namespace relay_tests
