// The pot window on the real relay: a private tramlex, the RelayBridge, and the kernel as a
// blocking client on a thread of its own while the test's thread serves the event loop.
#include "pot/app/Vessora.h"
#include "pot/core/Pot.h"
#include "pot/ui/PotWindow.h"
#include "relay/KernelClient.h"
#include "testkit/QtEventLoop.h"
#include "testkit/RelayProcess.h"
#include "tests/support/FakeDeviceBridge.h"
#include "tests/support/ReadOnceServed.h"
#include "tests/support/TieToTest.h"

#include "bridge/RelayBridge.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <optional>
#include <vector>

#include <sys/wait.h>

namespace {

using testing_support::ReadOnceServed;
using testing_support::ServeUntil;
using testing_support::ServeWhile;

constexpr bridge::RegisterAddress ActuatorPort = 0xFFFFD9;
constexpr bridge::RegisterAddress ButtonPort = 0xFFFFDA;
constexpr std::uint8_t HeaterPower = 0x08;
constexpr std::uint8_t HeaterPowerAndHeater = 0x0C;
// The registers whose answers follow the model: the time counter, then the A/D sample.
const std::vector<bridge::RegisterAddress> ModelRegisters = {0xFEEF00, 0xFEEF01, 0xFEEF02, 0xFEEF03,
                                                             0xFFFFE8, 0xFFFFE0, 0xFFFFE1};

class PotEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.Load()); }

    // The ticks the pot has taken so far.
    int Steps() const {
        return static_cast<int>(std::lround(pot.State.LastTime / pot.TickSeconds()));
    }

    // Reads on the kernel's thread while this thread serves the pot.
    std::vector<std::uint8_t> Read(const std::vector<bridge::RegisterAddress>& addresses) {
        return ServeWhile([&] {
            std::vector<std::uint8_t> answers;
            for (const bridge::RegisterAddress address : addresses) {
                answers.push_back(kernel.Read(address));
            }
            return answers;
        });
    }

    testing_support::RelayProcess relay;
    bridge::RelayBridge bridge{pot::DeviceName};
    pot::Pot pot{bridge};
    pot::PotWindow window{pot, bridge};
    relay::KernelClient kernel;
};

TEST_F(PotEndToEndTest, AnswersTheKernelAfterItStarts) {
    kernel.Start();
    ASSERT_TRUE(ServeUntil([&] { return pot.IsKernelRunning(); }));

    EXPECT_EQ(Read({0xFFFFE8, 0xFFFFE0, 0xFFFFE1}), (std::vector<std::uint8_t>{0x8C, 0x24, 0xB5}));
    EXPECT_EQ(Read({0xFFFFDA, 0xFFFFD1}), (std::vector<std::uint8_t>{0x7F, 0xFF}));
}

// The same load, kernel start and heater writes on a copy of the pot, with the heater going on
// after the given number of ticks.
struct ModelCopy {
    ModelCopy(int stepsBeforeHeater, int steps) {
        pot.OnLoad();
        bridge.StartKernel();
        for (int i = 0; i < steps; ++i) {
            if (i == stepsBeforeHeater) {
                TurnHeaterOn();
            }
            pot.OnTimer1Tick();
        }
        if (stepsBeforeHeater >= steps) {
            TurnHeaterOn();
        }
    }
    void TurnHeaterOn() {
        bridge.KernelWrite(ActuatorPort, HeaterPower);
        bridge.KernelWrite(ActuatorPort, HeaterPowerAndHeater);
    }
    testing_support::FakeDeviceBridge bridge;
    pot::Pot pot{bridge};
};

// The heater heats for as many steps as the pot took after it went on; the kernel reads the
// time and the temperature that the same steps give on a copy of the pot.
TEST_F(PotEndToEndTest, HeaterTurnedOnByTheKernelHeatsThePotStepByStep) {
    kernel.Start();
    ASSERT_TRUE(ServeUntil([&] { return pot.IsKernelRunning(); }));
    kernel.Write(ActuatorPort, HeaterPower);
    kernel.Write(ActuatorPort, HeaterPowerAndHeater);
    ASSERT_TRUE(ServeUntil([&] { return pot.State.HeaterOn; }));
    const int stepsSeenWithHeaterOn = Steps();
    ASSERT_TRUE(ServeUntil([&] { return pot.State.LastTime >= 1.0; }));
    kernel.Stop();
    ASSERT_TRUE(ServeUntil([&] { return !pot.IsKernelRunning(); }));
    const int steps = Steps();

    // A tick handled in the same pass of the event loop as the heater's write may already have
    // heated, so the heater went on after that many steps or one fewer; exactly one of the two
    // gives the pot's heat to the last bit.
    std::optional<ModelCopy> match;
    for (const int before : {stepsSeenWithHeaterOn, stepsSeenWithHeaterOn - 1}) {
        auto copy = std::make_optional<ModelCopy>(before, steps);
        if (copy->pot.State.HeatQuantity == pot.State.HeatQuantity) {
            ASSERT_FALSE(match.has_value());
            match.emplace(before, steps);
        }
    }
    ASSERT_TRUE(match.has_value());
    std::vector<std::uint8_t> expected;
    for (const bridge::RegisterAddress address : ModelRegisters) {
        expected.push_back(match->bridge.KernelRead(address));
    }

    EXPECT_EQ(Read(ModelRegisters), expected);
    EXPECT_GT(match->pot.GetTemperature(), 293.65);
}

// The program itself, offscreen, on the private relay, once it has mapped its registers.
class VessoraProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::StartOffscreen(vessora, QStringLiteral(VESSORA_BINARY)));
        buttons = ReadOnceServed(vessora, kernel, ButtonPort);
        ASSERT_TRUE(buttons.has_value());
    }

    void TearDown() override {
        vessora.terminate();
        EXPECT_TRUE(vessora.waitForFinished(testing_support::kGiveUpAfterMilliseconds));
    }

    testing_support::RelayProcess relay;
    QProcess vessora;
    relay::KernelClient kernel;
    std::optional<std::uint8_t> buttons; // the first answer of the button port
};

TEST_F(VessoraProgram, ServesTheKernelOverTheRelay) {
    EXPECT_EQ(*buttons, 0x7F);
    kernel.Start();
    // A read sent after the start is answered once the program has taken the start and done
    // what kept it busy (on a loaded machine, its window's first paint takes seconds).
    ASSERT_TRUE(ReadOnceServed(vessora, kernel, ButtonPort).has_value());

    EXPECT_EQ(kernel.Read(0xFFFFE8), 0x8C);
    EXPECT_EQ(kernel.Read(0xFFFFE0), 0x24);
}

// The relay's messages name the program as it greeted: here a read that it cannot answer while
// it is stopped.
TEST_F(VessoraProgram, TheRelayNamesItVessora) {
    const pid_t pid = static_cast<pid_t>(vessora.processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    siginfo_t stopped{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &stopped, WSTOPPED | WNOWAIT | __WALL), 0);

    std::string refusal;
    try {
        kernel.Read(ButtonPort);
    } catch (const relay::KernelError& error) {
        refusal = error.what();
    }
    ::kill(pid, SIGCONT);

    EXPECT_EQ(refusal, "device vessora did not answer READ 0xFFFFDA in time");
}

} // namespace
