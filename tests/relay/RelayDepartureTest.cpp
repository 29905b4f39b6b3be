// Clients that do not read their answers. One that leaves still has what it sent served, in
// order, on every run, however much of it the relay had yet to read; one that stays connected
// and takes nothing of what waits for it is dropped after the relay's bound time.

#include "relay/RelayServer.h"
#include "tests/relay/RelayFixture.h"

#include <gtest/gtest.h>

#include <future>

namespace relay_tests {
namespace {

using namespace std::chrono_literals;

// Few enough that the answers it leaves unread stay below the relay's mark, which a client that
// sends without reading could not pass: the relay would read no more of it until it read them.
constexpr int kUnreadAnswers = 4096;
static_assert(kUnreadAnswers * std::string_view("OK\n").size() < relay::RelayServer::kBacklogMark);

TEST_F(RelayTest, AKernelThatClosesWithoutReadingHasEveryWriteDelivered) {
    RawClient device = Mapper("port4", "0xFFFFD3");
    const std::string writes = KernelWrites(kUnreadAnswers);

    auto kernel = std::async(std::launch::async, [&] {
        RawClient leaving(relay.SocketPath());
        leaving.EnlargeSendBuffer();
        leaving.Greet("HELLO KERNEL");
        return leaving.SayInPieces(writes);
    });

    // The relay sends a kernel's WRITE on as it stands.
    std::string_view expected = writes;
    for (int i = 0; i < kUnreadAnswers; ++i) {
        const auto end = expected.find('\n');
        ASSERT_EQ(device.Next(), expected.substr(0, end)) << i;
        expected.remove_prefix(end + 1);
    }
    EXPECT_TRUE(kernel.get());
}

TEST_F(RelayTest, ADeviceThatClosesWithoutReadingHasItsLastInterruptDelivered) {
    RawClient kernel(relay.SocketPath());
    kernel.Greet("HELLO KERNEL");
    {
        RawClient leaving(relay.SocketPath());
        leaving.EnlargeSendBuffer();
        leaving.Greet("HELLO DEVICE leaving");
        // One address over and over: every line is answered, and only one is mapped.
        ASSERT_TRUE(leaving.SayInPieces(Repeated("MAP 0xFFFFD1\n", kUnreadAnswers) + "IRQ 7\n"));
    }

    EXPECT_EQ(kernel.Next(), "IRQ 7");
}

// Its answers fill its queue, so the relay reads no more of it; it is dropped once it has taken
// nothing for the bound time, not before, and others are served meanwhile.
TEST_F(RelayTest, ADeviceThatStaysButNeverReadsIsDroppedOnceItTakesNothingForTheBound) {
    constexpr int kMaps = 500000; // 1.5 MB of answers: far beyond the mark and its socket
    RawClient device(relay.SocketPath());
    device.Greet("HELLO DEVICE deaf");
    const auto sent = std::chrono::steady_clock::now();

    EXPECT_FALSE(device.SayInPieces(Repeated("MAP 0xFFFFD1\n", kMaps)));
    EXPECT_EQ(ReadThroughAFreshDevice(), 0xEF);

    ASSERT_TRUE(device.WaitForHangUp(relay::RelayServer::kStallLimit + 10s));
    EXPECT_GE(std::chrono::steady_clock::now() - sent, relay::RelayServer::kStallLimit);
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
