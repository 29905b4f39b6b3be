// The relay's rules, without sockets: lines in, lines out, time passed in.

#include "relay/Router.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace relay_tests {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Distinct ids. JoinAll greets kKernel as the kernel and the other two as devices vessora and
// pinmira, the names the error texts below carry.
constexpr relay::ClientId kKernel = 1;
constexpr relay::ClientId kPot = 2;
constexpr relay::ClientId kPanel = 3;

// Keeps what the router sends to each client, as the lines a client would read.
class RecordingOutbox : public relay::Outbox {
public:
    // Each client's lines in the order the router sent them.
    std::map<relay::ClientId, std::vector<std::string>> Lines;
    // The ids passed to Close, in call order.
    std::vector<relay::ClientId> Closed;

    void Send(relay::ClientId client, const wire::Message& message) override {
        std::string line;
        wire::AppendLine(line, message);
        // pop_back drops the last character AppendLine wrote, so lines compare with what a
        // client's Next returns.
        line.pop_back();
        Lines[client].push_back(line);
    }
    void RequestInterrupt(relay::ClientId kernel, std::uint32_t vector) override {
        // Recorded as an ordinary IRQ line in the kernel's list, so interrupts appear in order
        // among its other replies.
        Send(kernel, {.Kind = wire::LineKind::Interrupt, .Vector = vector});
    }
    void Close(relay::ClientId client) override { Closed.push_back(client); }

    // What the client got since the last call.
    std::vector<std::string> Take(relay::ClientId client) {
        // operator[] makes an empty list for a client never sent to. exchange returns what was
        // there and leaves the list empty.
        return std::exchange(Lines[client], {});
    }
};

class RouterTest : public ::testing::Test {
protected:
    RecordingOutbox outbox;
    // Declared after outbox so the outbox exists when the router is built with a reference to it.
    relay::Router router{outbox};
    // A default time_point; every line is stamped with it, so deadlines pass only through Expire
    // with a later time.
    relay::Clock::time_point now{};

    void Say(relay::ClientId client, std::string_view line) { router.Receive(client, line, now); }

    void Join(relay::ClientId client, std::string_view hello) {
        router.Join(client);
        Say(client, hello);
        // Drops the greeting and the hello's reply, so a test's later Take sees only what follows.
        outbox.Take(client);
    }

    void JoinAll() {
        Join(kKernel, "HELLO KERNEL");
        Join(kPot, "HELLO DEVICE vessora");
        Join(kPanel, "HELLO DEVICE pinmira");
    }

    // Maps count addresses from first on; what the device got.
    std::vector<std::string> MapRun(relay::ClientId device, std::uint32_t first,
                                    std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            // For example, first 0xFFF000 and count 3 map 0xFFF000, 0xFFF001 and 0xFFF002, and the
            // three replies are returned.
            Say(device, "MAP " + wire::AddressText(first + static_cast<std::uint32_t>(i)));
        }
        return outbox.Take(device);
    }

    // What a run that maps exactly up to the bound returns: one OK per address.
    const std::vector<std::string> allOk =
        std::vector<std::string>(relay::kMaxAddressesPerDevice, "OK");
};

constexpr std::uint32_t kRunStart = 0xFFF000;
constexpr auto kBound = static_cast<std::uint32_t>(relay::kMaxAddressesPerDevice);
// 0xFFF000 plus 1024 is 0xFFF400, the address the bound tests expect to be refused.
constexpr std::string_view kBeyondTheBound = "ERR MAP <addr>: a device maps at most 1024 addresses";

TEST_F(RouterTest, EveryClientIsGreetedAndMustSayHelloFirst) {
    router.Join(kPot);
    Say(kPot, "MAP 0xFFFFD1");
    Say(kPot, "hello device vessora");
    Say(kPot, "HELLO DEVICE vessora");

    // The MAP before the hello is refused. The lowercase hello is accepted, and the second hello
    // is refused as already greeted.
    EXPECT_THAT(outbox.Take(kPot),
                ElementsAre("TRAMLEX 1", "ERR say HELLO DEVICE <name> or HELLO KERNEL first", "OK",
                            "ERR already greeted"));
}

TEST_F(RouterTest, ASecondKernelIsRefusedAndClosed) {
    Join(kKernel, "HELLO KERNEL");
    router.Join(kPot);
    Say(kPot, "HELLO KERNEL");

    // The refusal comes as the reply to the hello, and the client is closed right after.
    EXPECT_THAT(outbox.Take(kPot), ElementsAre("TRAMLEX 1", "ERR a kernel is already connected"));
    EXPECT_THAT(outbox.Closed, ElementsAre(kPot));
}

TEST_F(RouterTest, AKernelMayConnectAgainOnceTheFirstHasLeft) {
    Join(kKernel, "HELLO KERNEL");
    router.Leave(kKernel);
    router.Join(kPot);
    Say(kPot, "HELLO KERNEL");

    EXPECT_THAT(outbox.Take(kPot), ElementsAre("TRAMLEX 1", "OK"));
}

TEST_F(RouterTest, EachRoleIsRefusedTheOthersCommands) {
    JoinAll();
    Say(kPot, "START");
    Say(kKernel, "MAP 0xFFFFD1");
    Say(kKernel, "IRQ 13");

    EXPECT_THAT(outbox.Take(kPot), ElementsAre("ERR START: only the kernel sends this"));
    EXPECT_THAT(outbox.Take(kKernel), ElementsAre("ERR MAP <addr>: only a device sends this",
                                                  "ERR IRQ <vector>: only a device sends this"));
}

TEST_F(RouterTest, MalformedLinesGetTheFaultAndBlankLinesNothing) {
    JoinAll();
    // MAP without an argument and MAP of 0x1000000 each get their fault. The blank line gets no
    // reply, so four lines yield three replies.
    Say(kPot, "MAP");
    Say(kPot, "MAP 0x1000000");
    Say(kPot, "   ");
    Say(kPot, "\x01\xff garbage");

    EXPECT_THAT(outbox.Take(kPot),
                ElementsAre("ERR MAP <addr>: wrong arguments",
                            "ERR MAP <addr>: address out of range", "ERR unknown command"));
}

TEST_F(RouterTest, AReadOfAnUnmappedAddressFailsAtOnce) {
    JoinAll();
    Say(kKernel, "READ 0xFFFFD1");

    EXPECT_THAT(outbox.Take(kKernel), ElementsAre("ERR no device maps 0xFFFFD1"));
    // A failed read leaves the kernel not waiting, so its next line is served at once.
    EXPECT_FALSE(router.IsWaiting(kKernel));
}

TEST_F(RouterTest, AReadIsAskedOfTheMapperAndItsAnswerReturned) {
    JoinAll();
    Say(kPanel, "MAP 0xFFFFD1");
    outbox.Take(kPanel);

    Say(kKernel, "READ 0xFFFFD1");
    EXPECT_TRUE(router.IsWaiting(kKernel));
    // The tag 1 in READ comes back in ANSWER and ties the answer to this read.
    EXPECT_THAT(outbox.Take(kPanel), ElementsAre("READ 1 0xFFFFD1"));
    Say(kPanel, "ANSWER 1 0xEF");

    EXPECT_THAT(outbox.Take(kKernel), ElementsAre("VALUE 0xFFFFD1 0xEF"));
    EXPECT_FALSE(router.IsWaiting(kKernel));
}

// Both programs drive port 2's pins low-active: the bus reads the AND of every mapper's answer.
TEST_F(RouterTest, AReadOfASharedAddressAnswersTheWiredAndOfAllMappers) {
    JoinAll();
    Say(kPot, "MAP 0xFFFFD1");
    Say(kPanel, "MAP 0xFFFFD1");
    outbox.Take(kPot);
    outbox.Take(kPanel);

    Say(kKernel, "READ 0xFFFFD1");
    EXPECT_THAT(outbox.Take(kPot), ElementsAre("READ 1 0xFFFFD1"));
    EXPECT_THAT(outbox.Take(kPanel), ElementsAre("READ 1 0xFFFFD1"));
    Say(kPot, "ANSWER 1 0xF7");
    // Nothing goes to the kernel until every mapper has answered.
    EXPECT_THAT(outbox.Take(kKernel), IsEmpty());
    Say(kPanel, "ANSWER 1 0xEF");

    // 0xF7 AND 0xEF is 0xE7.
    EXPECT_THAT(outbox.Take(kKernel), ElementsAre("VALUE 0xFFFFD1 0xE7"));
}

// A mapper that does not drive the lines leaves them pulled high: silent or gone, it counts as
// all ones, and only a read that nobody answered fails.
struct SharedReadCase {
    std::string_view Name;
    // The first word picks the device from the map in the test; "leaves" and "deadline" are
    // handled there.
    std::vector<std::string_view> Steps; // "pot 0xF7": an answer, "pot leaves", "deadline"
    // An empty string means the kernel must get nothing after that step.
    std::vector<std::string> Replies;    // what the kernel gets after each step
};

class RouterSharedReadTest : public RouterTest,
                             public ::testing::WithParamInterface<SharedReadCase> {};

TEST_P(RouterSharedReadTest, AnswersTheAndOfTheAnswersThatCame) {
    JoinAll();
    Say(kPot, "MAP 0xFFFFD1");
    Say(kPanel, "MAP 0xFFFFD1");
    Say(kKernel, "READ 0xFFFFD1");
    const std::map<std::string_view, relay::ClientId> devices{{"pot", kPot}, {"panel", kPanel}};

    for (std::size_t i = 0; i < GetParam().Steps.size(); ++i) {
        const auto step = GetParam().Steps[i];
        const auto device = devices.find(step.substr(0, step.find(' ')));
        if (step == "deadline") {
            // The read's deadline is exactly now plus kReadTimeout, the earliest moment the
            // timeout test shows a read failing.
            router.Expire(now + relay::kReadTimeout);
        } else if (step.ends_with("leaves")) {
            router.Leave(device->second);
        } else {
            Say(device->second, "ANSWER 1 " + std::string(step.substr(step.find(' ') + 1)));
        }
        const auto& reply = GetParam().Replies[i];
        // An empty reply is expected as no lines, not as one empty line.
        const auto expected = reply.empty() ? std::vector<std::string>{} : std::vector{reply};
        EXPECT_EQ(outbox.Take(kKernel), expected) << "after " << step;
    }
    EXPECT_FALSE(router.IsWaiting(kKernel));
}

// A silent or departed mapper counts as 0xFF, so 0xEF AND 0xFF gives 0xEF. Only when no mapper
// answered does the kernel get an error, naming the device each case lists.
INSTANTIATE_TEST_SUITE_P(
    Mappers, RouterSharedReadTest,
    ::testing::Values(
        SharedReadCase{"OneSilent", {"panel 0xEF", "deadline"}, {"", "VALUE 0xFFFFD1 0xEF"}},
        SharedReadCase{"BothSilent",
                       {"deadline"},
                       {"ERR device vessora did not answer READ 0xFFFFD1 in time"}},
        SharedReadCase{"OneLeavesAfterTheOtherAnswered",
                       {"panel 0xEF", "pot leaves"},
                       {"", "VALUE 0xFFFFD1 0xEF"}},
        SharedReadCase{"OneLeavesAndTheOtherAnswersLater",
                       {"pot leaves", "panel 0xEF"},
                       {"", "VALUE 0xFFFFD1 0xEF"}},
        SharedReadCase{"OneLeavesAndTheOtherStaysSilent",
                       {"pot leaves", "deadline"},
                       {"", "ERR device pinmira did not answer READ 0xFFFFD1 in time"}},
        SharedReadCase{"BothLeave",
                       {"pot leaves", "panel leaves"},
                       {"", "ERR device pinmira left before answering READ 0xFFFFD1"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RouterTest, AWriteGoesToEveryMapperAndIsConfirmed) {
    JoinAll();
    Say(kPot, "MAP 0xFFFFD3");
    Say(kPanel, "MAP 0xFFFFD3");
    outbox.Take(kPot);
    outbox.Take(kPanel);

    // Lowercase keywords and a decimal value are accepted; each mapper gets the value as 0x40.
    Say(kKernel, "write 0xffffd3 64");

    EXPECT_THAT(outbox.Take(kPot), ElementsAre("WRITE 0xFFFFD3 0x40"));
    EXPECT_THAT(outbox.Take(kPanel), ElementsAre("WRITE 0xFFFFD3 0x40"));
    // Two mappers, yet the kernel gets one OK.
    EXPECT_THAT(outbox.Take(kKernel), ElementsAre("OK"));
}

TEST_F(RouterTest, AReadUnansweredForTheTimeoutFailsNamingTheDevice) {
    JoinAll();
    Say(kPanel, "MAP 0xFFFFD1");
    Say(kKernel, "READ 0xFFFFD1");
    ASSERT_EQ(router.NextDeadline(), now + relay::kReadTimeout);

    // One millisecond before the deadline nothing fails; at the deadline the read does.
    router.Expire(now + relay::kReadTimeout - 1ms);
    EXPECT_THAT(outbox.Take(kKernel), IsEmpty());
    router.Expire(now + relay::kReadTimeout);

    EXPECT_THAT(outbox.Take(kKernel),
                ElementsAre("ERR device pinmira did not answer READ 0xFFFFD1 in time"));
    // With no read pending there is no deadline left.
    EXPECT_FALSE(router.NextDeadline());
}

TEST_F(RouterTest, ALateAnswerIsDroppedAndTheNextReadHasItsOwnTag) {
    JoinAll();
    Say(kPanel, "MAP 0xFFFFD1");
    outbox.Take(kPanel);
    Say(kKernel, "READ 0xFFFFD1");
    router.Expire(now + relay::kReadTimeout);
    Say(kKernel, "READ 0xFFFFD1");
    outbox.Take(kKernel);

    // The expired read's tag 1 no longer matches, so its answer reaches nobody. Only tag 2, the
    // second read's, completes.
    Say(kPanel, "ANSWER 1 0x00");
    EXPECT_THAT(outbox.Take(kKernel), IsEmpty());
    Say(kPanel, "ANSWER 2 0x12");

    EXPECT_THAT(outbox.Take(kKernel), ElementsAre("VALUE 0xFFFFD1 0x12"));
    EXPECT_THAT(outbox.Take(kPanel), ElementsAre("READ 1 0xFFFFD1", "READ 2 0xFFFFD1"));
}

TEST_F(RouterTest, ADeviceLeavingMidReadFailsTheReadAtOnceAndLosesItsAddresses) {
    JoinAll();
    Say(kPanel, "MAP 0xFFFFD1");
    Say(kKernel, "READ 0xFFFFD1");

    // The leaving device's mapping goes with it, so the next READ finds no mapper.
    router.Leave(kPanel);
    EXPECT_THAT(outbox.Take(kKernel),
                ElementsAre("ERR device pinmira left before answering READ 0xFFFFD1"));
    Say(kKernel, "READ 0xFFFFD1");

    EXPECT_THAT(outbox.Take(kKernel), ElementsAre("ERR no device maps 0xFFFFD1"));
}

TEST_F(RouterTest, TheKernelsLinesDuringItsReadAreRefused) {
    JoinAll();
    Say(kPanel, "MAP 0xFFFFD1");
    Say(kKernel, "READ 0xFFFFD1");

    // While a read waits, each kernel line is refused naming the pending read.
    Say(kKernel, "START");

    EXPECT_THAT(outbox.Take(kKernel),
                ElementsAre("ERR wait for the answer to READ 0xFFFFD1 first"));
}

TEST_F(RouterTest, StartAndStopAreToldToEveryDevice) {
    JoinAll();
    Say(kKernel, "START");
    Say(kKernel, "START");
    Say(kKernel, "STOP");

    // A repeated START is confirmed and told to the devices again; the router keeps no started
    // flag that would drop it.
    EXPECT_THAT(outbox.Take(kKernel), ElementsAre("OK", "OK", "OK"));
    for (const auto device : {kPot, kPanel}) {
        EXPECT_THAT(outbox.Take(device),
                    ElementsAre("KERNEL STARTED", "KERNEL STARTED", "KERNEL STOPPED"));
    }
}

TEST_F(RouterTest, AKernelLeavingWhileRunningCountsAsAStop) {
    JoinAll();
    Say(kKernel, "START");
    outbox.Take(kPot);

    // A running kernel's departure counts as STOP for the devices. A kernel that never started
    // leaves silently, as the empty list after the second Leave shows.
    router.Leave(kKernel);
    EXPECT_THAT(outbox.Take(kPot), ElementsAre("KERNEL STOPPED"));
    Join(kKernel, "HELLO KERNEL");
    router.Leave(kKernel);

    EXPECT_THAT(outbox.Take(kPot), IsEmpty());
}

TEST_F(RouterTest, ADeviceGreetingWhileTheKernelRunsIsToldAtOnce) {
    Join(kKernel, "HELLO KERNEL");
    Say(kKernel, "START");
    router.Join(kPot);
    Say(kPot, "HELLO DEVICE vessora");

    // A device that greets while the kernel runs gets KERNEL STARTED right after its OK.
    EXPECT_THAT(outbox.Take(kPot), ElementsAre("TRAMLEX 1", "OK", "KERNEL STARTED"));
}

TEST_F(RouterTest, AnInterruptReachesTheKernelOrIsDroppedWithoutOne) {
    Join(kPot, "HELLO DEVICE vessora");
    Say(kPot, "IRQ 13");
    Join(kKernel, "HELLO KERNEL");
    Say(kPot, "IRQ 14");

    // The IRQ sent before any kernel joined is dropped, and the device is told nothing of it.
    EXPECT_THAT(outbox.Take(kKernel), ElementsAre("IRQ 14"));
    EXPECT_THAT(outbox.Take(kPot), IsEmpty());
}

TEST_F(RouterTest, MappingTwiceKeepsOneMappingPerDevice) {
    JoinAll();
    Say(kPanel, "MAP 0xFFFFD3");
    Say(kPanel, "MAP 0xFFFFD3");
    EXPECT_THAT(outbox.Take(kPanel), ElementsAre("OK", "OK"));

    Say(kKernel, "WRITE 0xFFFFD3 1");

    // A second MAP of the same address adds no second mapping, so the write reaches the panel
    // once.
    EXPECT_THAT(outbox.Take(kPanel), ElementsAre("WRITE 0xFFFFD3 0x01"));
}

// A device at the bound keeps what it maps and may go on talking.
TEST_F(RouterTest, AMapBeyondTheBoundIsRefusedNamingItAndTheDeviceKeepsItsAddresses) {
    JoinAll();
    EXPECT_EQ(MapRun(kPot, kRunStart, kBound), allOk);
    const auto beyond = kRunStart + kBound;

    Say(kPot, "MAP " + wire::AddressText(beyond));
    EXPECT_THAT(outbox.Take(kPot), ElementsAre(kBeyondTheBound));
    Say(kKernel, "READ " + wire::AddressText(beyond));
    // kRunStart plus kBound is 0xFFF400, one past the last address mapped.
    EXPECT_THAT(outbox.Take(kKernel), ElementsAre("ERR no device maps 0xFFF400"));
    // 0xFFF3FF is kRunStart plus kBound minus one, the last address the device holds.
    Say(kKernel, "WRITE 0xFFF3FF 7");
    Say(kPot, "IRQ 13");

    EXPECT_THAT(outbox.Take(kPot), ElementsAre("WRITE 0xFFF3FF 0x07"));
    EXPECT_THAT(outbox.Take(kKernel), ElementsAre("OK", "IRQ 13"));
    // A refused MAP does not close the device.
    EXPECT_THAT(outbox.Closed, IsEmpty());
}

TEST_F(RouterTest, ARepeatedMapCountsOnceAlsoAtTheBound) {
    JoinAll();
    const auto almost = kBound - 1;
    // almost is 1023 addresses. Repeating three of them counts nothing, and one new address brings
    // the total to exactly 1024.
    EXPECT_EQ(MapRun(kPot, kRunStart, almost), std::vector<std::string>(almost, "OK"));
    EXPECT_THAT(MapRun(kPot, kRunStart, 3), ElementsAre("OK", "OK", "OK"));
    EXPECT_THAT(MapRun(kPot, kRunStart + almost, 1), ElementsAre("OK"));

    EXPECT_THAT(MapRun(kPot, kRunStart, 1), ElementsAre("OK"));
    // kRunStart plus almost plus one is 0xFFF400, a new 1025th address, so it is refused.
    EXPECT_THAT(MapRun(kPot, kRunStart + almost + 1, 1), ElementsAre(kBeyondTheBound));
}

// A newcomer that gets a departed device's id starts from nothing.
TEST_F(RouterTest, ADeviceAtTheBoundThatLeavesFreesItsAddresses) {
    JoinAll();
    EXPECT_EQ(MapRun(kPot, kRunStart, kBound), allOk);
    MapRun(kPanel, kRunStart, 1);

    router.Leave(kPot);
    // Only the panel still maps 0xFFF000, so the read goes to it alone and its answer is the
    // value.
    Say(kKernel, "READ 0xFFF000");
    Say(kPanel, "ANSWER 1 0xEF");
    EXPECT_THAT(outbox.Take(kPanel), ElementsAre("READ 1 0xFFF000"));
    EXPECT_THAT(outbox.Take(kKernel), ElementsAre("VALUE 0xFFF000 0xEF"));
    for (const auto address : {kRunStart + 1, kRunStart + kBound - 1}) {
        Say(kKernel, "READ " + wire::AddressText(address));
        EXPECT_THAT(outbox.Take(kKernel),
                    ElementsAre("ERR no device maps " + wire::AddressText(address)));
    }

    Join(kPot, "HELLO DEVICE vessora");
    // Rejoined under the departed id, the device can map a full 1024 again, from 0 to 1023; the
    // 1025th is refused.
    EXPECT_EQ(MapRun(kPot, 0, kBound), allOk);
    EXPECT_THAT(MapRun(kPot, kBound, 1), ElementsAre(kBeyondTheBound));
}

} // namespace
} // namespace relay_tests
