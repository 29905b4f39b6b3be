// Readers slower than whoever writes to them. The relay reads no more from the writer while
// too much waits for the reader, and goes on once it has caught up: the reader gets every line,
// in order, and nobody is dropped.

#include "tests/relay/RelayFixture.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace relay_tests {
namespace {

using namespace std::chrono_literals;

// A pause after every so many lines read: some 1 MB/s, far slower than the relay forwards.
constexpr int kLinesBetweenPauses = 500;
constexpr auto kPause = 10ms;

// Reads the expected lines at the slow pace; the first that differs fails.
void ReadSlowly(RawClient& reader, std::string_view expected) {
    for (int i = 0; !expected.empty(); ++i) {
        const auto end = expected.find('\n');
        ASSERT_EQ(reader.Next(), expected.substr(0, end)) << "line " << i;
        expected.remove_prefix(end + 1);
        if (i % kLinesBetweenPauses == 0) {
            std::this_thread::sleep_for(kPause);
        }
    }
}

// A kernel that drives a port in a tight loop: it sends its writes a batch at a time and reads
// the batch's answers before the next.
TEST_F(RelayTest, ADeviceReadingSlowlyGetsEveryWriteOfABurstInOrder) {
    constexpr int kWrites = 100000; // 2 MB: far more than the relay may hold for the device
    constexpr int kBatch = 1000;
    RawClient device = Mapper("port4", "0xFFFFD3");
    RawClient kernel(relay.SocketPath());
    kernel.Greet("HELLO KERNEL");
    const std::string writes = KernelWrites(kWrites);
    const std::size_t batchBytes = writes.size() / kWrites * kBatch; // the lines' length is fixed

    auto acknowledged = std::async(std::launch::async, [&] {
        int oks = 0;
        for (std::size_t at = 0; at < writes.size(); at += batchBytes) {
            kernel.SayInPieces(std::string_view(writes).substr(at, batchBytes));
            for (int i = 0; i < kBatch; ++i) {
                oks += kernel.Next() == "OK";
            }
        }
        return oks;
    });
    ReadSlowly(device, writes);

    EXPECT_EQ(acknowledged.get(), kWrites);
    kernel.Say("READ 0xFFFFD3\n");
    EXPECT_EQ(device.Next(), "READ 1 0xFFFFD3");
    device.Say("ANSWER 1 0x5A\n");
    EXPECT_EQ(kernel.Next(), "VALUE 0xFFFFD3 0x5A");
}

// It sends a burst and leaves while most of it waits for the device: the rest is still served.
TEST_F(RelayTest, AKernelLeavingWhileADeviceIsBehindHasEveryWriteDelivered) {
    constexpr int kWrites = 8192; // 160 KB: more than the device's mark and socket
    RawClient device = Mapper("port4", "0xFFFFD3");
    const std::string writes = KernelWrites(kWrites);
    {
        RawClient leaving(relay.SocketPath());
        leaving.EnlargeSendBuffer();
        leaving.Greet("HELLO KERNEL");
        ASSERT_TRUE(leaving.SayInPieces(writes));
    }

    ReadSlowly(device, writes);
    EXPECT_EQ(ReadThroughAFreshDevice(), 0xEF);
}

// Its answers pile up while it sends, and the relay waits for it to read them.
TEST_F(RelayTest, AClientReadingItsAnswersSlowlyGetsEveryOneInOrder) {
    constexpr int kPairs = 40000; // some 2 MB of answers
    RawClient device(relay.SocketPath());
    device.Greet("HELLO DEVICE careless");

    auto sent = std::async(std::launch::async, [&] {
        return device.SayInPieces(Repeated("READ 0xFFFFD1\nMAP 0xFFFFD1\n", kPairs));
    });
    ReadSlowly(device, Repeated("ERR READ <addr>: only the kernel sends this\nOK\n", kPairs));

    EXPECT_TRUE(sent.get());
    EXPECT_EQ(ReadThroughAFreshDevice(), 0xEF);
}

} // namespace
} // namespace relay_tests
