// The relay's socket file and process: private to the user, refused to a client of another
// user, kept by the first of two relays, also of two started at once, taken over when stale,
// removed when the relay stops, also when it stops as soon as the file appears.

#include "relay/ListeningSocket.h"
#include "relay/RelayExitStatus.h"
#include "tests/relay/RelayChild.h"
#include "tests/relay/RelayFixture.h"
#include "wire/LineSocket.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace relay_tests {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

TEST_F(RelayTest, TheSocketFileIsTheUsersAlone) {
    struct stat status {};
    ASSERT_EQ(::stat(relay.SocketPath().c_str(), &status), 0);

    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(RelayTest, AClientRefusesARelayThatRunsAsAnotherUser) {
    const uid_t otherUser = ::getuid() + 1;

    try {
        wire::LineSocket::Connect(relay.SocketPath(), 1s, otherUser);
        ADD_FAILURE() << "a relay of another user was taken";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), EACCES);
        EXPECT_THAT(error.what(), HasSubstr("refusing the relay at " + relay.SocketPath() +
                                            ": it runs as user " + std::to_string(::getuid())));
    }
    EXPECT_NO_THROW(wire::LineSocket::Connect(relay.SocketPath(), 1s));
}

TEST_F(RelayTest, ASecondRelayOnALiveSocketRefusesToStart) {
    RelayChild second(relay.SocketPath());

    EXPECT_EQ(second.WaitForItsEnd(), relay::kExitAlreadyServed);
    EXPECT_THAT(second.Errors(), HasSubstr("another relay is listening on"));
    EXPECT_EQ(ReadThroughAFreshDevice(), 0xEF);
}

struct StopSignal {
    const char* Name;
    int Number;
};

class ARelayStoppedBy : public RelayTest, public ::testing::WithParamInterface<StopSignal> {};

TEST_P(ARelayStoppedBy, TakesOverAStaleSocketAndRemovesItWhenStopped) {
    relay.Kill();
    ASSERT_TRUE(std::filesystem::exists(relay.SocketPath()));
    RelayChild successor(relay.SocketPath());

    ASSERT_EQ(successor.FirstLine(), "tramlex: listening on " + relay.SocketPath() + "\n");
    EXPECT_NO_THROW(relay::KernelClient{});
    ::kill(successor.Pid(), GetParam().Number);

    EXPECT_EQ(successor.WaitForItsEnd(), relay::kExitStopped);
    EXPECT_FALSE(std::filesystem::exists(relay.SocketPath()));
    EXPECT_FALSE(std::filesystem::exists(relay::LockPath(relay.SocketPath())));
}

INSTANTIATE_TEST_SUITE_P(RelayTest, ARelayStoppedBy,
                         ::testing::Values(StopSignal{"Interrupt", SIGINT},
                                           StopSignal{"Termination", SIGTERM},
                                           StopSignal{"HangUp", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.Name); });

constexpr int kRacingPairs = 40;
constexpr int kEarlyStops = 30;
constexpr auto kFileBound = 10s;
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Relays on socket paths of a private directory, a fresh one for each trial.
class RelayStartTest : public ::testing::Test {
protected:
    std::string NextPath() {
        return directory_.filePath(QString("relay-%1.sock").arg(trial_++)).toStdString();
    }

    // The greeting of whatever listens on the path.
    static std::string Greeting(const std::string& path) {
        try {
            return RawClient(path).Next();
        } catch (const std::system_error& error) {
            return error.what();
        }
    }

    static bool Exists(const std::string& path) {
        struct stat status {};
        return ::lstat(path.c_str(), &status) == 0;
    }

private:
    QTemporaryDir directory_;
    int trial_ = 0;
};

enum class Leftover { Nothing, StaleSocket, StaleSocketAndLock };

struct LeftAtThePath {
    const char* Name;
    Leftover What;
};

// What a relay that crashed leaves at the path: a socket file that nothing listens on, and its
// lock file.
void Leave(Leftover what, const std::string& path) {
    if (what == Leftover::Nothing) {
        return;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const wire::FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_EQ(::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    if (what == Leftover::StaleSocketAndLock) {
        const wire::FileDescriptor lock(
            ::open(relay::LockPath(path).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600));
        ASSERT_TRUE(lock.IsOpen());
    }
}

class RelaysStartedAtOnce : public RelayStartTest,
                            public ::testing::WithParamInterface<LeftAtThePath> {};

// Both relays wait at one gate, so that their checks of the path, binds and listens overlap.
TEST_P(RelaysStartedAtOnce, OneServesAndTheOtherEndsWithStatus3LeavingItsFileAlone) {
    for (int pair = 0; pair < kRacingPairs; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        const std::string path = NextPath();
        ASSERT_NO_FATAL_FAILURE(Leave(GetParam().What, path));
        RelayGate gate;
        RelayChild first(path, {.Gate = &gate});
        RelayChild second(path, {.Gate = &gate});
        gate.Open();
        const std::string listening = "tramlex: listening on " + path + "\n";
        const bool firstServes = first.FirstLine() == listening;
        const bool secondServes = second.FirstLine() == listening;
        ASSERT_NE(firstServes, secondServes) << "both or neither said they listen";
        RelayChild& winner = firstServes ? first : second;
        RelayChild& loser = firstServes ? second : first;

        ASSERT_EQ(loser.Wait(), relay::kExitAlreadyServed);
        ASSERT_EQ(loser.Errors(), "tramlex: another relay is listening on " + path + "\n");
        ASSERT_EQ(Greeting(path), "TRAMLEX 1");
        ::kill(winner.Pid(), SIGTERM);
        ASSERT_EQ(winner.Wait(), 0);
        ASSERT_FALSE(Exists(path));
        ASSERT_FALSE(Exists(relay::LockPath(path)));
    }
}

INSTANTIATE_TEST_SUITE_P(RelayStartTest, RelaysStartedAtOnce,
                         ::testing::Values(LeftAtThePath{"OnAFreePath", Leftover::Nothing},
                                           LeftAtThePath{"OnAStaleSocket", Leftover::StaleSocket},
                                           LeftAtThePath{"OnAStaleSocketAndLock",
                                                         Leftover::StaleSocketAndLock}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Polls without pausing, so that a stop signal follows the file's birth as closely as it can.
bool AppearsWithinBound(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + kFileBound;
    struct stat status {};
    while (::lstat(path.c_str(), &status) != 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
    }
    return true;
}

TEST_F(RelayStartTest, AStopSignalAsSoonAsTheSocketFileAppearsEndsTheRelayAndRemovesTheFile) {
    for (int trial = 0; trial < kEarlyStops; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const std::string path = NextPath();
        RelayChild started(path);
        ASSERT_TRUE(AppearsWithinBound(path));
        ::kill(started.Pid(), kStopSignals[trial % std::size(kStopSignals)]);

        ASSERT_EQ(started.Wait(), 0);
        ASSERT_FALSE(Exists(path));
        ASSERT_FALSE(Exists(relay::LockPath(path)));
    }
}

} // namespace
} // namespace relay_tests
