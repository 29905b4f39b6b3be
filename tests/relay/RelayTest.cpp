// The relay process over its real socket: the protocol by hand, devices that hang or die,
// kernels that leave mid-read, shared ports, interrupt bursts and bad input of every kind.

#include "bridge/RelayBridge.h"
#include "relay/KernelClient.h"
#include "testkit/ConnectionFlood.h"
#include "tests/relay/RelayFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <random>

namespace relay_tests {
namespace {

using testing_support::ServeUntil;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST_F(RelayTest, APersonCanSpeakTheProtocolLineByLine) {
    RawClient device(relay.SocketPath());
    RawClient kernel(relay.SocketPath());

    EXPECT_EQ(device.Greet("hello device panel"), "OK");
    device.Say("map 0xffffd1\n");
    EXPECT_EQ(device.Next(), "OK");
    EXPECT_EQ(kernel.Greet("HELLO KERNEL"), "OK");
    kernel.Say("START\r\n");
    EXPECT_EQ(kernel.Next(), "OK");
    EXPECT_EQ(device.Next(), "KERNEL STARTED");
    kernel.Say("READ 0xFFFFD1\n");
    EXPECT_EQ(device.Next(), "READ 1 0xFFFFD1");
    device.Say("ANSWER 1 0xEF\nIRQ 13\n");
    EXPECT_EQ(kernel.Next(), "VALUE 0xFFFFD1 0xEF");
    EXPECT_EQ(kernel.Next(), "IRQ 13");
    kernel.Say("WRITE 0xFFFFD1 0x40\nREAD 0xFFFFD3\n");
    EXPECT_EQ(kernel.Next(), "OK");
    EXPECT_EQ(kernel.Next(), "ERR no device maps 0xFFFFD3");
    EXPECT_EQ(device.Next(), "WRITE 0xFFFFD1 0x40");
}

TEST_F(RelayTest, LinesAKernelSendsDuringItsReadAreServedAfterTheAnswer) {
    RawClient device = MapperOfPort2("panel");
    RawClient kernel(relay.SocketPath());
    kernel.Greet("HELLO KERNEL");

    kernel.Say("READ 0xFFFFD1\nWRITE 0xFFFFD1 1\n");
    EXPECT_EQ(device.Next(), "READ 1 0xFFFFD1");
    device.Say("ANSWER 1 2\n");

    EXPECT_EQ(kernel.Next(), "VALUE 0xFFFFD1 0x02");
    EXPECT_EQ(kernel.Next(), "OK");
    EXPECT_EQ(device.Next(), "WRITE 0xFFFFD1 0x01");
}

TEST_F(RelayTest, ASecondKernelIsRefusedClearly) {
    relay::KernelClient first;

    try {
        relay::KernelClient second;
        ADD_FAILURE() << "the second kernel was let in";
    } catch (const relay::KernelError& error) {
        EXPECT_THAT(error.what(), HasSubstr("a kernel is already connected"));
    }
    first.Start();
}

TEST_F(RelayTest, AnOverlongLineGetsAnErrorAndTheConnectionIsClosed) {
    RawClient client(relay.SocketPath());
    client.Next();

    client.Say(std::string(300, 'A') + "\n");

    EXPECT_EQ(client.Next(), "ERR line too long: at most 255 characters and a newline");
    EXPECT_EQ(client.Next(), "<closed>");
    EXPECT_EQ(ReadThroughAFreshDevice(), 0xEF);
}

TEST_F(RelayTest, AHungDeviceFailsTheReadInBoundedTimeWhileOthersAreServed) {
    RawClient hung(relay.SocketPath());
    hung.Greet("HELLO DEVICE hung");
    hung.Say("MAP 0xFFFFD1\n");
    hung.Next();
    relay::KernelClient kernel;

    auto read = std::async(std::launch::async, [&] { return kernel.Read(kPort2Data); });
    EXPECT_EQ(hung.Next(), "READ 1 0xFFFFD1");
    bridge::RelayBridge other("other");
    other.Connect();
    other.MapRegister(0xFFFFD3, 1);

    try {
        read.get();
        ADD_FAILURE() << "the read of a hung device returned";
    } catch (const relay::KernelError& error) {
        EXPECT_STREQ(error.what(), "device hung did not answer READ 0xFFFFD1 in time");
    }
}

TEST_F(RelayTest, ADeviceDyingMidReadFailsTheReadAtOnce) {
    auto dying = std::make_unique<RawClient>(relay.SocketPath());
    dying->Greet("HELLO DEVICE dying");
    dying->Say("MAP 0xFFFFD1\n");
    dying->Next();
    relay::KernelClient kernel;

    auto read = std::async(std::launch::async, [&] { return kernel.Read(kPort2Data); });
    EXPECT_EQ(dying->Next(), "READ 1 0xFFFFD1");
    dying->Say("ANSWER 1 0x");
    dying.reset();

    try {
        read.get();
        ADD_FAILURE() << "the read of a dead device returned";
    } catch (const relay::KernelError& error) {
        EXPECT_STREQ(error.what(), "device dying left before answering READ 0xFFFFD1");
    }
    EXPECT_THROW(kernel.Read(kPort2Data), relay::KernelError);
}

struct LinesAfterRead {
    const char* Name;
    int Writes; // WRITE lines of 20 bytes; the relay holds 4 KiB of a client's input
};

class AKernelLeavingDuringARead : public RelayTest,
                                  public ::testing::WithParamInterface<LinesAfterRead> {};

// The role is free and the devices hear it stopped at once, however many lines it sent after its
// READ; those lines are dropped, as is the answer.
TEST_P(AKernelLeavingDuringARead, FreesTheRoleAtOnceAndItsLaterLinesAreDropped) {
    RawClient hung = MapperOfPort2("hung");
    RawClient port4 = Mapper("port4", "0xFFFFD3");
    {
        RawClient kernel(relay.SocketPath());
        kernel.Greet("HELLO KERNEL");
        kernel.Say("START\n");
        ASSERT_EQ(kernel.Next(), "OK");
        kernel.Say("READ 0xFFFFD1\n" + Repeated("WRITE 0xFFFFD3 0x01\n", GetParam().Writes));
        EXPECT_EQ(hung.Next(), "KERNEL STARTED");
        EXPECT_EQ(hung.Next(), "READ 1 0xFFFFD1");
    }

    // Well before the read's one second is up.
    RawClient successor(relay.SocketPath());
    EXPECT_EQ(successor.Greet("HELLO KERNEL"), "OK");
    EXPECT_EQ(port4.Next(), "KERNEL STARTED");
    EXPECT_EQ(port4.Next(), "KERNEL STOPPED");
    successor.Say("WRITE 0xFFFFD3 0x02\n");
    EXPECT_EQ(port4.Next(), "WRITE 0xFFFFD3 0x02");
    EXPECT_EQ(hung.Next(), "KERNEL STOPPED");
    hung.Say("ANSWER 1 0x00\n");
    successor.Say("READ 0xFFFFD1\n");
    EXPECT_EQ(hung.Next(), "READ 2 0xFFFFD1");
    hung.Say("ANSWER 2 0xEF\n");
    EXPECT_EQ(successor.Next(), "OK");
    EXPECT_EQ(successor.Next(), "VALUE 0xFFFFD1 0xEF");
}

INSTANTIATE_TEST_SUITE_P(RelayTest, AKernelLeavingDuringARead,
                         ::testing::Values(LinesAfterRead{"None", 0},
                                           LinesAfterRead{"SomeInItsBuffer", 100},
                                           LinesAfterRead{"MoreThanItsBufferHolds", 300}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Half a hang-up: it still gets its answer, then every line it sent after the READ is served,
// also those that did not fit the relay's buffer for it.
TEST_F(RelayTest, AKernelEndingItsSideDuringAReadHasAllItsLinesServed) {
    constexpr int kWrites = 300;
    RawClient slow = MapperOfPort2("slow");
    RawClient port4 = Mapper("port4", "0xFFFFD3");
    RawClient kernel(relay.SocketPath());
    kernel.Greet("HELLO KERNEL");

    kernel.Say("READ 0xFFFFD1\n" + Repeated("WRITE 0xFFFFD3 0x01\n", kWrites));
    kernel.EndSending();
    EXPECT_EQ(slow.Next(), "READ 1 0xFFFFD1");
    slow.Say("ANSWER 1 0xEF\n");

    EXPECT_EQ(kernel.Next(), "VALUE 0xFFFFD1 0xEF");
    for (int i = 0; i < kWrites; ++i) {
        ASSERT_EQ(kernel.Next(), "OK") << i;
        ASSERT_EQ(port4.Next(), "WRITE 0xFFFFD3 0x01") << i;
    }
    EXPECT_EQ(kernel.Next(), "<closed>");
}

// A mapper of a shared port that does not answer leaves the lines high, as on the board.
TEST_F(RelayTest, AHungMapperOfASharedPortCountsAsAllOnes) {
    RawClient hung = MapperOfPort2("hung");
    RawClient panel = MapperOfPort2("panel");
    relay::KernelClient kernel;

    auto read = std::async(std::launch::async, [&] { return kernel.Read(kPort2Data); });
    EXPECT_EQ(hung.Next(), "READ 1 0xFFFFD1");
    EXPECT_EQ(panel.Next(), "READ 1 0xFFFFD1");
    panel.Say("ANSWER 1 0xEF\n");

    EXPECT_EQ(read.get(), 0xEF);
}

TEST_F(RelayTest, AMapperOfASharedPortLeavingMidReadCountsAsAllOnes) {
    auto leaving = std::make_unique<RawClient>(MapperOfPort2("leaving"));
    RawClient panel = MapperOfPort2("panel");
    relay::KernelClient kernel;

    auto read = std::async(std::launch::async, [&] { return kernel.Read(kPort2Data); });
    EXPECT_EQ(leaving->Next(), "READ 1 0xFFFFD1");
    EXPECT_EQ(panel.Next(), "READ 1 0xFFFFD1");
    leaving.reset();
    panel.Say("ANSWER 1 0xEF\n");

    EXPECT_EQ(read.get(), 0xEF);
}

// An interrupt controller keeps one request per vector: a burst towards a kernel that does not
// read is merged, and never gets the kernel dropped.
TEST_F(RelayTest, AnInterruptBurstIsMergedPerVectorAndKeepsTheKernel) {
    constexpr std::size_t kBurst = 300000;
    RawClient device = MapperOfPort2("flood");
    RawClient kernel(relay.SocketPath());
    kernel.Greet("HELLO KERNEL");

    Flood(device, kBurst, "13");
    device.Say("IRQ 14\n");
    kernel.Say("READ 0xFFFFD1\n");
    EXPECT_EQ(device.Next(), "READ 1 0xFFFFD1");
    device.Say("ANSWER 1 0xEF\n");

    std::size_t delivered = 0;
    std::string line;
    while ((line = kernel.Next()) == "IRQ 13") {
        ++delivered;
    }
    EXPECT_EQ(line, "IRQ 14");
    EXPECT_EQ(kernel.Next(), "VALUE 0xFFFFD1 0xEF");
    EXPECT_GE(delivered, 1u);
    EXPECT_LT(delivered, kBurst);
}

TEST_F(RelayTest, AKernelClientKeepsOneInterruptPerVectorUntilTaken) {
    RawClient device = MapperOfPort2("flood");
    relay::KernelClient kernel;

    Flood(device, 300000, "13");
    device.Say("IRQ 14\n");
    auto read = std::async(std::launch::async, [&] { return kernel.Read(kPort2Data); });
    EXPECT_EQ(device.Next(), "READ 1 0xFFFFD1");
    device.Say("ANSWER 1 0xEF\n");

    EXPECT_EQ(read.get(), 0xEF);
    EXPECT_THAT(kernel.TakeInterrupts(), ElementsAre(13, 14));
}

TEST_F(RelayTest, InterruptsAKernelKeepsUpWithAreDeliveredOneForOne) {
    constexpr int kRounds = 200;
    constexpr int kPerRound = 50;
    RawClient device = MapperOfPort2("steady");
    relay::KernelClient kernel;
    std::string round;
    for (int i = 0; i < kPerRound; ++i) {
        round += "IRQ 13\n";
    }

    int delivered = 0;
    for (int i = 0; i < kRounds; ++i) {
        device.Say(round);
        for (int j = 0; j < kPerRound; ++j) {
            delivered += kernel.WaitForInterrupt(std::chrono::seconds(5)) == 13;
        }
    }

    EXPECT_EQ(delivered, kRounds * kPerRound);
    EXPECT_THAT(kernel.TakeInterrupts(), ElementsAre());
}

TEST_F(RelayTest, RandomGarbageLeavesTheRelayServing) {
    std::mt19937 random(20240613);
    const std::array<std::string_view, 12> words{"HELLO", "DEVICE", "KERNEL",   "MAP",
                                                 "READ",  "WRITE",  "ANSWER",   "IRQ",
                                                 "START", "STOP",   "0xFFFFD1", "\n"};
    for (int round = 0; round < 200; ++round) {
        RawClient client(relay.SocketPath());
        std::string bytes;
        const auto length = random() % 600;
        while (bytes.size() < length) {
            if (random() % 2 == 0) {
                bytes += static_cast<char>(random());
            } else {
                bytes += words[random() % words.size()];
                bytes += ' ';
            }
        }
        client.Say(bytes);
    }

    EXPECT_EQ(ReadThroughAFreshDevice(), 0xEF);
}

// Clients that come and go by the thousand, some with half a hello or a device's first lines.
// Meanwhile a newcomer is greeted at once and a kernel and a device are served, and the relay
// holds sockets for the clients that are there and the few newcomers of a turn or two; nothing
// of the churn is left behind.
TEST_F(RelayTest, ThousandsOfClientsComingAndGoingLeaveNothingBehind) {
    constexpr int kChurners = 2;
    constexpr std::uint64_t kChurn = 3000;
    // A relay that takes the whole churn before serving anyone keeps a newcomer waiting for
    // seconds. A fair one greets it once the connections ahead of it in the listener's backlog
    // are taken, in a tenth of a second or so: ample room for a sanitizer and a loaded machine.
    constexpr auto kAtOnce = 2000ms;
    // The listener and this test's clients, and a few turns' newcomers not yet seen to leave.
    constexpr std::size_t kFewSockets = 100;
    std::size_t sockets = 0;
    {
        testing_support::ConnectionFlood churn(
            relay.SocketPath(), kChurners,
            {"", "HELLO DEVICE half", "HELLO DEVICE d\nMAP 0xFFFFD1\n"});
        ASSERT_TRUE(ServeUntil([&] { return churn.Connections() >= kChurn; }));

        RawClient newcomer(relay.SocketPath());
        EXPECT_EQ(newcomer.Next(kAtOnce), "TRAMLEX 1");
        const auto before = churn.Connections();
        EXPECT_EQ(ReadThroughAFreshDevice(), 0xEF);
        sockets = RelaySockets();
        EXPECT_GT(churn.Connections(), before) << "the churn stopped";
    }

    EXPECT_LT(sockets, kFewSockets);
    EXPECT_TRUE(ServeUntil([&] { return RelaySockets() == 1; })) << RelaySockets() << " sockets";
}

} // namespace
} // namespace relay_tests
