// kernel-console as a person or a script uses it, against the real relay and a real device.

#include "bridge/RelayBridge.h"
#include "testkit/QtEventLoop.h"
#include "testkit/RelayProcess.h"
#include "tests/relay/RawClient.h"
#include "tests/support/RecordingEvents.h"
#include "tests/support/TieToTest.h"

#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>

#include <chrono>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace relay_tests {
namespace {

using ::testing::HasSubstr;
using testing_support::RecordingEvents;
using testing_support::ServeUntil;

// Far longer than the console takes to go on from one command to the next.
constexpr std::chrono::milliseconds kWhileTheConsoleWaits{200};

// Runs the real relay and the console as a child process. A device named panel is connected, maps
// two ports and answers reads with 0xEF.
class KernelConsoleTest : public ::testing::Test {
protected:
    testing_support::RelayProcess relay;
    bridge::RelayBridge device{"panel"};
    RecordingEvents events{device};
    QProcess console;

    void SetUp() override {
        events.Answer = 0xEF;
        // Connecting and mapping happen before any console starts, so the console's reads of
        // 0xFFFFD1 reach this device. 0xFFFFD5 is left unmapped so that the console reports that
        // no device maps it.
        device.Connect();
        device.MapRegister(0xFFFFD1, 1);
        device.MapRegister(0xFFFFD3, 1);
        console.setProgram(QString::fromStdString(testing_support::RelayProcess::ConsoleBinary()));
        testing_support::TieToTest(console);
    }

    bool ServeUntilFinished() {
        return ServeUntil([&] { return console.state() == QProcess::NotRunning; });
    }

    // output grows across calls and is compared whole, so each expected string must include
    // everything printed before it, as with "OK\nIRQ 13\n" after "OK\n".
    bool ServeUntilOutput(const std::string& expected) {
        return ServeUntil([&] {
            output += console.readAllStandardOutput().toStdString();
            return output == expected;
        });
    }

    // Runs the script from a file to its end; what the console printed.
    std::string RunScript(const char* text) {
        QTemporaryFile script;
        EXPECT_TRUE(script.open());
        script.write(text);
        // The file is closed before the console starts, so the written text is flushed.
        // QTemporaryFile removes the file when script goes out of scope, after the console has
        // finished.
        script.close();
        console.setArguments({script.fileName()});
        console.start();
        EXPECT_TRUE(ServeUntilFinished());
        EXPECT_EQ(console.exitCode(), 0);
        return console.readAllStandardOutput().toStdString();
    }

    std::string output;
};

TEST_F(KernelConsoleTest, AScriptFileGetsOneLineForEachResult) {
    // Sent before the read's answer, so it arrives while the console waits for that answer.
    events.During = [&] {
        // Fires only on the read and not on the write, so exactly one interrupt is requested in
        // the run.
        if (std::string_view(events.Events.back()).starts_with("read")) {
            device.RequestInterrupt(14);
        }
    };

    // Traced: the comment and blank lines print nothing. IRQ 14, raised during the read, follows
    // the VALUE line. wait-irq 10 then finds no interrupt left and prints NO IRQ. quit ends the
    // script, so the last read never prints.
    EXPECT_EQ(RunScript("# the panel's ports\n"
                        "start\n"
                        "read 0xFFFFD1\n"
                        "\n"
                        "write 0xFFFFD3 64\n"
                        "wait-irq 10\n"
                        "read 0xFFFFD5\n"
                        "write 0xFFFFD3 256\n"
                        "read\n"
                        "bogus\n"
                        "quit\n"
                        "read 0xFFFFD1\n"),
              "OK\n"
              "VALUE 0xFFFFD1 0xEF\n"
              "IRQ 14\n"
              "OK\n"
              "NO IRQ\n"
              "ERR no device maps 0xFFFFD5\n"
              "ERR byte out of range: 256\n"
              "ERR usage: read <addr>\n"
              "ERR unknown command: bogus (try help)\n");
    EXPECT_EQ(events.Events[1], "read 0xFFFFD1 (1)");
    // The 64 typed in decimal reaches the device as 0x40.
    EXPECT_EQ(events.Events[2], "write 0xFFFFD3 0x40 (1)");
}

TEST_F(KernelConsoleTest, CommandsAreCaseBlindAndRefusalsRepeatNumbersAsTyped) {
    // Commands match whatever their case, while refusals echo the word as typed. 0x1000000 and
    // 16777216 are the same value and both are refused. help with an argument is a usage error,
    // and Wait-IRQ 0 prints NO IRQ.
    EXPECT_EQ(RunScript("START\n"
                        "Help\n"
                        "help me\n"
                        "Read 0xFFFFD1\n"
                        "READ 0x1000000\n"
                        "read 16777216\n"
                        "WRITE 0xFFFFD3 0x100\n"
                        "Wait-IRQ 0\n"
                        "Bogus\n"
                        "QUIT\n"
                        "read 0xFFFFD1\n"),
              "OK\n"
              "commands: start | stop | read <addr> | write <addr> <byte> | wait-irq <ms> | "
              "sleep <ms> | help | quit\n"
              "ERR usage: help\n"
              "VALUE 0xFFFFD1 0xEF\n"
              "ERR address out of range: 0x1000000\n"
              "ERR address out of range: 16777216\n"
              "ERR byte out of range: 0x100\n"
              "NO IRQ\n"
              "ERR unknown command: Bogus (try help)\n");
}

// A number beyond 32 bits is out of its argument's range, like any other too large; a word
// that is no number is a usage error.
TEST_F(KernelConsoleTest, NumbersBeyondThirtyTwoBitsAreOutOfRangeAsTyped) {
    struct Case {
        const char* Line;
        const char* Printed;
    };
    constexpr Case cases[] = {
        {"read 0x100000000", "ERR address out of range: 0x100000000"},
        {"read 99999999999999999999999", "ERR address out of range: 99999999999999999999999"},
        {"write 4294967296 0", "ERR address out of range: 4294967296"},
        {"write 0xFFFFD3 0x1FFFFFFFF", "ERR byte out of range: 0x1FFFFFFFF"},
        {"wait-irq 4294967296", "ERR milliseconds out of range: 4294967296"},
        {"sleep 0xFFFFFFFFFFFFFFFFFFFF", "ERR milliseconds out of range: 0xFFFFFFFFFFFFFFFFFFFF"},
        {"read 0x", "ERR usage: read <addr>"},
        {"read 0x1G", "ERR usage: read <addr>"},
        {"write 0xFFFFD3 -1", "ERR usage: write <addr> <byte>"},
        {"sleep 99999999999x", "ERR usage: sleep <ms>"},
    };
    // All cases go into one script, and their expected lines are joined in the same order, one
    // line for each case.
    std::string script;
    std::string printed;
    for (const auto& c : cases) {
        script += std::string(c.Line) + "\n";
        printed += std::string(c.Printed) + "\n";
    }

    EXPECT_EQ(RunScript(script.c_str()), printed);
}

// Interrupts that come in one piece while wait-irq waits: it takes the first, and the rest are
// printed as soon as it ends, before the next command's answer.
TEST_F(KernelConsoleTest, InterruptsThatComeTogetherAreAllPrintedBeforeTheNextAnswer) {
    // A raw second device on the socket, so both IRQ lines can be sent in a single write.
    RawClient pot(relay.SocketPath());
    ASSERT_EQ(pot.Greet("HELLO DEVICE pot"), "OK");
    events.OnKernelStarted = [&] {
        // The interrupts are sent 200 ms after the kernel starts, well inside the 3000 ms that
        // wait-irq waits.
        QTimer::singleShot(kWhileTheConsoleWaits, [&] { pot.Say("IRQ 13\nIRQ 14\n"); });
    };

    EXPECT_EQ(RunScript("start\n"
                        "wait-irq 3000\n"
                        "read 0xFFFFD1\n"
                        "quit\n"),
              "OK\n"
              "IRQ 13\n"
              "IRQ 14\n"
              "VALUE 0xFFFFD1 0xEF\n");
}

TEST_F(KernelConsoleTest, AtATerminalInterruptsArePrintedAsTheyArrive) {
    // With no script argument, the console reads commands from its standard input, as it would at
    // a terminal.
    console.start();
    console.write("start\n");
    ASSERT_TRUE(ServeUntilOutput("OK\n"));

    // The interrupt is printed with no command pending, without waiting for the next command.
    device.RequestInterrupt(13);
    ASSERT_TRUE(ServeUntilOutput("OK\nIRQ 13\n"));
    console.write("sleep 10\nstop\n");
    // Closing standard input after stop ends the console with status 0, and the final output
    // includes stop's OK.
    console.closeWriteChannel();

    ASSERT_TRUE(ServeUntilFinished());
    EXPECT_EQ(console.exitCode(), 0);
    output += console.readAllStandardOutput().toStdString();
    EXPECT_EQ(output, "OK\nIRQ 13\nOK\n");
}

TEST_F(KernelConsoleTest, EndsWithStatusOneWhenTheRelayGoesAway) {
    console.start();
    console.write("start\n");
    ASSERT_TRUE(ServeUntilOutput("OK\n"));

    // The relay is killed while the console sits idle after start; the console must notice the
    // loss by itself and exit with status 1.
    relay.Kill();

    ASSERT_TRUE(ServeUntilFinished());
    EXPECT_EQ(console.exitCode(), 1);
    EXPECT_THAT(console.readAllStandardError().toStdString(),
                HasSubstr("the connection to the relay was lost"));
}

TEST_F(KernelConsoleTest, EndsWithStatusOneWhenNoRelayListens) {
    // The relay is killed before the console starts, so its very first connection finds nothing to
    // reach.
    relay.Kill();

    console.start();

    ASSERT_TRUE(ServeUntilFinished());
    EXPECT_EQ(console.exitCode(), 1);
    EXPECT_THAT(console.readAllStandardError().toStdString(), HasSubstr("cannot reach the relay"));
}

} // namespace
} // namespace relay_tests
