// The device bridge against the real relay, with the kernel on a thread of its own.

#include "bridge/RelayBridge.h"
#include "relay/KernelClient.h"
#include "testkit/QtEventLoop.h"
#include "testkit/RelayProcess.h"
#include "tests/bridge/ScriptedRelay.h"
#include "tests/support/RecordingEvents.h"
#include "wire/RelaySocketPath.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>

namespace bridge_tests {
namespace {

using testing_support::RecordingEvents;
using testing_support::ServeUntil;
using testing_support::ServeWhile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Two 24-bit register addresses that the tests use as the data registers of port 2 and port 4.
constexpr bridge::RegisterAddress kPort2Data = 0xFFFFD1;
constexpr bridge::RegisterAddress kPort4Data = 0xFFFFD3;

// Whether the bridge has seen the relay go and closed its side.
bool HasClosedItsConnection(bridge::RelayBridge& bridge) {
    // Mapping fails once the bridge has closed its side, and only that exact message counts; any
    // other BridgeError, or a mapping that succeeds, means it has not closed yet.
    try {
        bridge.MapRegister(kPort2Data, 1);
    } catch (const bridge::BridgeError& error) {
        return std::string_view(error.what()) == "not connected to the relay";
    }
    return false;
}

// Members are built in order: the relay comes first, so the socket variable already points at it
// when the device is made, and it is destroyed last.
class RelayBridgeTest : public ::testing::Test {
protected:
    testing_support::RelayProcess relay;
    bridge::RelayBridge device{"panel"};
    RecordingEvents events{device};

    void ConnectMapping(std::initializer_list<bridge::RegisterAddress> addresses) {
        device.Connect();
        for (const auto address : addresses) {
            device.MapRegister(address, 1);
        }
    }
};

// The kernel's Read blocks until the device answers, and the device answers only from the event
// loop, so the read runs inside ServeWhile.
TEST_F(RelayBridgeTest, AKernelReadIsAnsweredByTheReadHandler) {
    ConnectMapping({kPort2Data});
    relay::KernelClient kernel;
    events.Answer = 0xEF;

    const auto value = ServeWhile([&] { return kernel.Read(kPort2Data); });

    EXPECT_EQ(value, 0xEF);
    EXPECT_THAT(events.Events, ElementsAre("read 0xFFFFD1 (1)"));
}

// -2 held in an int has the low byte 0xFE.
TEST_F(RelayBridgeTest, AnAnswerIsTheLowByteOfAccessValue) {
    ConnectMapping({kPort2Data});
    relay::KernelClient kernel;
    events.Answer = -2;

    EXPECT_EQ(ServeWhile([&] { return kernel.Read(kPort2Data); }), 0xFE);
}

// With the answer reset, the handler sets no value, so the device answers the 0x5A kept from the
// first read, even though a write happened in between.
TEST_F(RelayBridgeTest, AReadHandlerThatLeavesAccessValueUnsetAnswersWhatItHeldBefore) {
    ConnectMapping({kPort2Data, kPort4Data});
    relay::KernelClient kernel;
    events.Answer = 0x5A;
    ServeWhile([&] { return kernel.Read(kPort2Data); });
    events.Answer.reset();
    ServeWhile([&] { kernel.Write(kPort4Data, 0x40); });

    const auto value = ServeWhile([&] { return kernel.Read(kPort2Data); });

    EXPECT_EQ(value, 0x5A);
    EXPECT_EQ(device.AccessValue(), 0x5A);
}

// A write does not wait for the device, so it runs on this thread, and ServeUntil then lets the
// loop deliver it.
TEST_F(RelayBridgeTest, AKernelWriteReachesTheWriteHandlerWithTheByte) {
    ConnectMapping({kPort4Data});
    relay::KernelClient kernel;

    kernel.Write(kPort4Data, 0x40);

    ASSERT_TRUE(ServeUntil([&] { return !events.Events.empty(); }));
    EXPECT_THAT(events.Events, ElementsAre("write 0xFFFFD3 0x40 (1)"));
}

TEST_F(RelayBridgeTest, StartAndStopOfTheKernelArriveAsEvents) {
    ConnectMapping({kPort2Data});
    relay::KernelClient kernel;

    kernel.Start();
    kernel.Stop();

    ASSERT_TRUE(ServeUntil([&] { return events.Events.size() == 2; }));
    EXPECT_THAT(events.Events, ElementsAre("started", "stopped"));
}

// Destroying the client while the kernel runs disconnects it, which the device sees as a stop
// after the start.
TEST_F(RelayBridgeTest, AKernelThatDisconnectsWhileRunningStopsTheKernel) {
    ConnectMapping({kPort2Data});
    {
        relay::KernelClient kernel;
        kernel.Start();
    }

    ASSERT_TRUE(ServeUntil([&] { return events.Events.size() == 2; }));
    EXPECT_THAT(events.Events, ElementsAre("started", "stopped"));
}

// WaitForInterrupt blocks on this thread without the event loop; two requests arrive in the order
// they were made.
TEST_F(RelayBridgeTest, ARequestedInterruptReachesTheKernel) {
    ConnectMapping({kPort2Data});
    relay::KernelClient kernel;

    device.RequestInterrupt(13);
    device.RequestInterrupt(14);

    EXPECT_EQ(kernel.WaitForInterrupt(testing_support::kGiveUpAfter), 13);
    EXPECT_EQ(kernel.WaitForInterrupt(testing_support::kGiveUpAfter), 14);
}

// The killed relay's socket file stays but nobody listens on it, so Connect fails, MapRegister
// finds no connection, and Disconnect still returns.
TEST_F(RelayBridgeTest, ConnectIsRefusedWhenNoRelayListens) {
    relay.Kill();

    EXPECT_THROW(device.Connect(), bridge::BridgeError);
    EXPECT_THROW(device.MapRegister(kPort2Data, 1), bridge::BridgeError);
    device.Disconnect();
}

// 0x1000000 is one past 24 bits and -1 is negative, so both are refused; 0xFFFFFF is the highest
// address accepted, which also shows the refusals left the connection usable.
TEST_F(RelayBridgeTest, MapRegisterRefusesAnAddressBeyond24BitsAndStaysConnected) {
    device.Connect();

    EXPECT_THROW(device.MapRegister(0x1000000, 1), bridge::BridgeError);
    EXPECT_THROW(device.MapRegister(-1, 1), bridge::BridgeError);
    device.MapRegister(0xFFFFFF, 1);
}

// Disconnect works before any Connect and when repeated, and afterwards every call that needs the
// relay throws.
TEST_F(RelayBridgeTest, DisconnectReturnsNormallyConnectedOrNotAnyNumberOfTimes) {
    device.Disconnect();
    device.Connect();
    device.Disconnect();
    device.Disconnect();

    EXPECT_THROW(device.MapRegister(kPort2Data, 1), bridge::BridgeError);
    EXPECT_THROW(device.RequestInterrupt(13), bridge::BridgeError);
}

// MapRegister waits for the relay's reply, and the start and write that arrive meanwhile are not
// delivered inside the call but later by the event loop.
TEST_F(RelayBridgeTest, EventsThatArriveDuringMapRegisterComeLaterFromTheEventLoop) {
    ConnectMapping({kPort4Data});
    relay::KernelClient kernel;
    kernel.Start();
    kernel.Write(kPort4Data, 0x80);

    device.MapRegister(kPort2Data, 1);
    EXPECT_THAT(events.Events, IsEmpty());

    ASSERT_TRUE(ServeUntil([&] { return events.Events.size() == 2; }));
    EXPECT_THAT(events.Events, ElementsAre("started", "write 0xFFFFD3 0x80 (1)"));
}

// Connect does not deliver the kernel's earlier start itself; it comes from the loop afterwards.
TEST_F(RelayBridgeTest, ADeviceThatConnectsWhileTheKernelRunsIsToldAfterConnect) {
    relay::KernelClient kernel;
    kernel.Start();

    device.Connect();
    EXPECT_THAT(events.Events, IsEmpty());

    ASSERT_TRUE(ServeUntil([&] { return !events.Events.empty(); }));
    EXPECT_THAT(events.Events, ElementsAre("started"));
}

TEST_F(RelayBridgeTest, TheRelayDyingDeliversWhatCameThenStopsTheKernelOnceAndGoesQuiet) {
    ConnectMapping({kPort4Data});
    relay::KernelClient kernel;
    kernel.Start();
    kernel.Write(kPort4Data, 0x40);

    relay.Kill();

    ASSERT_TRUE(ServeUntil([&] { return events.Events.size() == 3; }));
    // One more pass of the loop, so a second "stopped" would show up in the list.
    QCoreApplication::processEvents();
    EXPECT_THAT(events.Events, ElementsAre("started", "write 0xFFFFD3 0x40 (1)", "stopped"));
    EXPECT_THROW(device.RequestInterrupt(13), bridge::BridgeError);
    EXPECT_THROW(device.MapRegister(kPort2Data, 1), bridge::BridgeError);
    device.Disconnect();
}

TEST_F(RelayBridgeTest, TheRelayDyingWhileTheKernelIsStoppedRaisesNothing) {
    ConnectMapping({kPort4Data});
    relay::KernelClient kernel;
    kernel.Write(kPort4Data, 0x40);

    relay.Kill();

    ASSERT_TRUE(ServeUntil([&] { return HasClosedItsConnection(device); }));
    // One more pass, so an event raised late by the closing would still be seen.
    QCoreApplication::processEvents();
    EXPECT_THAT(events.Events, ElementsAre("write 0xFFFFD3 0x40 (1)"));
}

// Both programs map port 2 and port 4 and may run together.
TEST_F(RelayBridgeTest, TwoDevicesOnOneAddressShareWritesAndWireAndTheirAnswers) {
    bridge::RelayBridge pot("pot");
    RecordingEvents potEvents(pot);
    ConnectMapping({kPort2Data, kPort4Data});
    pot.Connect();
    pot.MapRegister(kPort2Data, 1);
    pot.MapRegister(kPort4Data, 1);
    relay::KernelClient kernel;
    // Answers from several devices are ANDed: 0xEF clears bit 4 and 0xF7 clears bit 3, so the
    // kernel reads 0xEF & 0xF7 = 0xE7.
    events.Answer = 0xEF;    // a button on bit 4
    potEvents.Answer = 0xF7; // a water-level sensor on bit 3

    const auto value = ServeWhile([&] { return kernel.Read(kPort2Data); });
    kernel.Write(kPort4Data, 0xC0);

    EXPECT_EQ(value, 0xE7);
    ASSERT_TRUE(
        ServeUntil([&] { return events.Events.size() == 2 && potEvents.Events.size() == 2; }));
    EXPECT_EQ(events.Events[1], "write 0xFFFFD3 0xC0 (1)");
    EXPECT_EQ(potEvents.Events[1], "write 0xFFFFD3 0xC0 (1)");
}

// The handler of the first write runs a nested loop until two more writes have been sent; those
// writes must not be delivered inside it, only afterwards by the outer loop.
TEST_F(RelayBridgeTest, EventsWaitWhileAHandlerRunsANestedEventLoop) {
    ConnectMapping({kPort4Data});
    relay::KernelClient kernel;
    std::atomic<bool> moreSent = false;
    std::vector<std::string> seenInside;
    events.During = [&] {
        // Only the first call nests, so the later writes are recorded normally.
        if (seenInside.empty()) {
            ServeUntil([&] { return moreSent.load(); });
            QCoreApplication::processEvents();
            seenInside = events.Events;
        }
    };
    kernel.Write(kPort4Data, 1);
    std::thread more([&] {
        kernel.Write(kPort4Data, 2);
        kernel.Write(kPort4Data, 3);
        moreSent = true;
    });

    const bool allArrived = ServeUntil([&] { return events.Events.size() == 3; });
    more.join();

    ASSERT_TRUE(allArrived);
    EXPECT_THAT(seenInside, ElementsAre("write 0xFFFFD3 0x01 (1)"));
    EXPECT_THAT(events.Events, ElementsAre("write 0xFFFFD3 0x01 (1)", "write 0xFFFFD3 0x02 (1)",
                                           "write 0xFFFFD3 0x03 (1)"));
}

TEST(RelayBridgeNameTest, AnUnusableDeviceNameIsMadeOneTheRelayAccepts) {
    testing_support::RelayProcess relay;
    // A name with a space, a non-ASCII name, a 40-character name and an empty one each still
    // connect.
    const std::array<std::string, 4> names{"pot panel", "ポット", std::string(40, 'n'), ""};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        bridge::RelayBridge device(name);
        EXPECT_NO_THROW(device.Connect());
    }
}

// The refusal names the socket, for the programs that tell their user where they looked.
TEST(ScriptedRelayBridgeTest, ConnectIsRefusedWhenTheRelayRefusesTheGreetingOrStaysSilent) {
    struct Script {
        const char* Name;
        std::optional<std::string> Greeting;
        std::string Reply;
        const char* Reason;
    };
    // Each script is what the fake relay sends first, its reply to the device's first line, and a
    // fragment the error must contain.
    const std::array scripts{
        Script{"another version", "TRAMLEX 2\n", "OK\n", "protocol version 2"},
        Script{"refused hello", "TRAMLEX 1\n", "ERR relay is closing\n", "relay is closing"},
        Script{"not a relay", "SSH-2.0\n", "", "out of turn"},
        Script{"silent", std::nullopt, "", "did not answer"},
    };
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.Name);
        // ScriptedRelay points the socket variable at its own socket, so both the device and
        // RelaySocketPath in the check below use that socket.
        ScriptedRelay fake(script.Greeting, script.Reply);
        bridge::RelayBridge device("panel");
        try {
            device.Connect();
            ADD_FAILURE() << "Connect returned normally";
        } catch (const bridge::BridgeError& error) {
            EXPECT_THAT(error.what(), HasSubstr(script.Reason));
            EXPECT_THAT(error.what(), HasSubstr("the relay at " + wire::RelaySocketPath()));
        }
    }
}

} // namespace
} // namespace bridge_tests
