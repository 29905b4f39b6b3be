// The relay's socket file and process: private to the user, refused to a client of another
// user, kept by the first of two relays, taken over when stale, removed when the relay stops.

#include "bridge/LineSocket.h"
#include "tests/relay/RelayFixture.h"

#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace relay_tests {
namespace {

using testing_support::ServeUntil;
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
    QProcess second;
    StartRelayOn(second, relay.SocketPath());

    ASSERT_TRUE(second.waitForFinished());
    EXPECT_EQ(second.exitCode(), 3);
    EXPECT_THAT(second.readAllStandardError().toStdString(),
                HasSubstr("another relay is listening on"));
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
    QProcess successor;
    StartRelayOn(successor, relay.SocketPath());

    ASSERT_TRUE(ServeUntil([&] { return successor.canReadLine(); }));
    EXPECT_EQ(successor.readLine().toStdString(),
              "tramlex: listening on " + relay.SocketPath() + "\n");
    EXPECT_NO_THROW(relay::KernelClient{});
    ::kill(static_cast<pid_t>(successor.processId()), GetParam().Number);
    ASSERT_TRUE(successor.waitForFinished());

    EXPECT_EQ(successor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(successor.exitCode(), 0);
    EXPECT_FALSE(std::filesystem::exists(relay.SocketPath()));
}

INSTANTIATE_TEST_SUITE_P(RelayTest, ARelayStoppedBy,
                         ::testing::Values(StopSignal{"Interrupt", SIGINT},
                                           StopSignal{"Termination", SIGTERM},
                                           StopSignal{"HangUp", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace relay_tests
