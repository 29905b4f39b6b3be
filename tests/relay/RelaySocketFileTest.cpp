// The relay's socket file and process: private to the user, refused to a client of another
// user, kept by the first of two relays, also of two started at once, taken over when stale,
// removed when the relay stops, also when it stops as soon as the file appears; its lock file
// taken over only when a relay left it; and files it cannot remove named.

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
#include <fstream>
#include <iterator>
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
    // Masking st_mode with 0777 drops the file-type bits and keeps only the permissions. 0600
    // means read and write for the owner and nothing for the group or others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(RelayTest, AClientRefusesARelayThatRunsAsAnotherUser) {
    // The expected error names getuid() as the relay's user, so adding one gives an id that must
    // not match it.
    const uid_t otherUser = ::getuid() + 1;

    try {
        // The third argument is the user the listening peer must run as. A mismatch must throw
        // std::system_error with EACCES and a text naming the relay's real user.
        wire::LineSocket::Connect(relay.SocketPath(), 1s, otherUser);
        ADD_FAILURE() << "a relay of another user was taken";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), EACCES);
        EXPECT_THAT(error.what(), HasSubstr("refusing the relay at " + relay.SocketPath() +
                                            ": it runs as user " + std::to_string(::getuid())));
    }
    // The same socket without a required user connects, so the refusal above comes from the user
    // check alone.
    EXPECT_NO_THROW(wire::LineSocket::Connect(relay.SocketPath(), 1s));
}

TEST_F(RelayTest, ASecondRelayOnALiveSocketRefusesToStart) {
    // This child starts on the path the fixture's relay already listens on. It must end with
    // kExitAlreadyServed without taking the path over.
    RelayChild second(relay.SocketPath());

    EXPECT_EQ(second.WaitForItsEnd(), relay::kExitAlreadyServed);
    EXPECT_THAT(second.Errors(), HasSubstr("another relay is listening on"));
    // A device read served through the fixture's relay shows the second relay left the socket file
    // in place.
    EXPECT_EQ(ReadThroughAFreshDevice(), 0xEF);
}

// Name labels the generated test case; Number is the signal sent to the successor.
struct StopSignal {
    const char* Name;
    int Number;
};

class ARelayStoppedBy : public RelayTest, public ::testing::WithParamInterface<StopSignal> {};

TEST_P(ARelayStoppedBy, TakesOverAStaleSocketAndRemovesItWhenStopped) {
    // Killing the fixture's relay leaves its socket file behind, with nobody listening: the stale
    // socket the successor must take over.
    relay.Kill();
    ASSERT_TRUE(std::filesystem::exists(relay.SocketPath()));
    RelayChild successor(relay.SocketPath());

    ASSERT_EQ(successor.FirstLine(), "tramlex: listening on " + relay.SocketPath() + "\n");
    // A default-built KernelClient must connect without throwing, which shows the successor serves
    // before it is stopped.
    EXPECT_NO_THROW(relay::KernelClient{});
    ::kill(successor.Pid(), GetParam().Number);

    EXPECT_EQ(successor.WaitForItsEnd(), relay::kExitStopped);
    EXPECT_FALSE(std::filesystem::exists(relay.SocketPath()));
    // Both the socket and the lock file at LockPath must be gone after a stop by any of the three
    // signals.
    EXPECT_FALSE(std::filesystem::exists(relay::LockPath(relay.SocketPath())));
}

// Each case is named after StopSignal::Name, so a failure reads as, say,
// ARelayStoppedBy/Termination.
INSTANTIATE_TEST_SUITE_P(RelayTest, ARelayStoppedBy,
                         ::testing::Values(StopSignal{"Interrupt", SIGINT},
                                           StopSignal{"Termination", SIGTERM},
                                           StopSignal{"HangUp", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Each pair is one more chance for the two relays' startup steps to interleave, so more pairs make
// a race more likely to show.
constexpr int kRacingPairs = 40;
constexpr int kEarlyStops = 30;
constexpr auto kFileBound = 10s;
// Trials cycle through these by index: trial 0 gets SIGINT, 1 SIGTERM, 2 SIGHUP, 3 SIGINT again.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Relays on socket paths of a private directory, a fresh one for each trial.
class RelayStartTest : public ::testing::Test {
protected:
    // trial_ grows by one per call, giving relay-0.sock, relay-1.sock and so on. What one trial
    // leaves cannot meet the next.
    std::string NextPath() {
        return directory_.filePath(QString("relay-%1.sock").arg(trial_++)).toStdString();
    }

    // The greeting of whatever listens on the path.
    static std::string Greeting(const std::string& path) {
        // When nothing accepts the connection, the exception's text is returned instead of
        // propagating. An assertion on the greeting then shows the reason and the test goes on.
        try {
            return RawClient(path).Next();
        } catch (const std::system_error& error) {
            return error.what();
        }
    }

    // lstat does not follow links, so a dangling symbolic link or a socket file with no listener
    // still counts as existing.
    static bool Exists(const std::string& path) {
        struct stat status {};
        return ::lstat(path.c_str(), &status) == 0;
    }

private:
    // QTemporaryDir removes the directory and everything in it when the fixture is destroyed.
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
    // Zero-initialising leaves sun_path NUL-filled. copy writes no terminator, so the path must be
    // shorter than sun_path for the name to end.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const wire::FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // The socket is bound but never listened on. Its file exists while connecting to it finds no
    // listener, as a crashed relay leaves it.
    ASSERT_EQ(::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    if (what == Leftover::StaleSocketAndLock) {
        // The lock file is created empty, mode 0600, owned by the test's user: the form the relay
        // is expected to accept as its own leftover.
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
        // Both children are created before Open, so neither gets ahead by having been started
        // first.
        RelayGate gate;
        RelayChild first(path, {.Gate = &gate});
        RelayChild second(path, {.Gate = &gate});
        gate.Open();
        const std::string listening = "tramlex: listening on " + path + "\n";
        const bool firstServes = first.FirstLine() == listening;
        const bool secondServes = second.FirstLine() == listening;
        // ASSERT_NE on the two flags fails both when both printed the listening line and when
        // neither did.
        ASSERT_NE(firstServes, secondServes) << "both or neither said they listen";
        RelayChild& winner = firstServes ? first : second;
        RelayChild& loser = firstServes ? second : first;

        // The loser must report the live path without touching it. The winner's "TRAMLEX 1"
        // greeting afterwards shows its socket file survived.
        ASSERT_EQ(loser.Wait(), relay::kExitAlreadyServed);
        ASSERT_EQ(loser.Errors(), "tramlex: another relay is listening on " + path + "\n");
        ASSERT_EQ(Greeting(path), "TRAMLEX 1");
        ::kill(winner.Pid(), SIGTERM);
        // Once stopped, the winner must have removed both its socket and its lock file, whichever
        // leftover it started on.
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

// What may be at the lock path that no relay left there.
enum class Squatter { FileWithContent, Fifo, Directory, SymbolicLink, FileOfAnotherUser };

// Reason is the tail of the expected error line that follows "exists and is not a relay's lock
// file: ".
struct LockPathCase {
    const char* Name;
    Squatter What;
    std::string Reason;
};

// chown gives the file this id; the expected error text names the same number.
constexpr uid_t kAnotherUser = 65534;

void Put(Squatter what, const std::string& path) {
    switch (what) {
    case Squatter::FileWithContent:
        // A file with content differs from the empty one Leave creates for a relay's leftover
        // lock.
        std::ofstream(path) << "4242\n";
        break;
    case Squatter::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
    case Squatter::Directory:
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        break;
    case Squatter::SymbolicLink: // to what would pass for a lock file
        // The link points at an empty file of the test's user, which on its own would pass. The
        // relay must refuse the link, and the test checks the target stays unchanged.
        std::ofstream(path + ".target");
        ASSERT_EQ(::symlink((path + ".target").c_str(), path.c_str()), 0);
        break;
    case Squatter::FileOfAnotherUser:
        // flush makes the file exist before chown. chown to another user needs root, hence the
        // skip in the test.
        std::ofstream(path).flush();
        ASSERT_EQ(::chown(path.c_str(), kAnotherUser, kAnotherUser), 0);
        break;
    }
}

// All a relay could change of what is at the path: which file it is, its kind, owner, size,
// modification time and content.
std::string Snapshot(const std::string& path) {
    struct stat status {};
    // A missing file gives "<nothing>", so a removal also shows as a changed snapshot.
    if (::lstat(path.c_str(), &status) != 0) {
        return "<nothing>";
    }
    // The inode tells a replaced file from the same one; the mtime to the nanosecond catches a
    // rewrite even with identical content.
    std::string snapshot =
        std::to_string(status.st_ino) + " " + std::to_string(status.st_mode) + " " +
        std::to_string(status.st_uid) + " " + std::to_string(status.st_size) + " " +
        std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
    if (S_ISREG(status.st_mode)) {
        std::ifstream file(path);
        // Appending from istreambuf_iterator reads the whole file, so any change to a regular
        // file's content shows.
        snapshot.append(std::istreambuf_iterator<char>(file), {});
    }
    return snapshot;
}

class SomethingElseAtTheLockPath : public RelayStartTest,
                                   public ::testing::WithParamInterface<LockPathCase> {};

TEST_P(SomethingElseAtTheLockPath, IsRefusedByNameAndLeftAsItWas) {
    if (GetParam().What == Squatter::FileOfAnotherUser && ::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const std::string path = NextPath();
    const std::string lock = relay::LockPath(path);
    ASSERT_NO_FATAL_FAILURE(Put(GetParam().What, lock));
    const std::string before = Snapshot(lock);
    // For cases other than the symbolic link this is "<nothing>", and must stay so.
    const std::string target = Snapshot(lock + ".target");

    RelayChild refused(path);

    // An empty first line means the relay never announced it was listening.
    EXPECT_EQ(refused.FirstLine(), "");
    EXPECT_EQ(refused.WaitForItsEnd(), relay::kExitCannotServe);
    EXPECT_EQ(refused.Errors(), "tramlex: " + lock + " exists and is not a relay's lock file: " +
                                    GetParam().Reason + "\n");
    EXPECT_EQ(Snapshot(lock), before);
    EXPECT_EQ(Snapshot(lock + ".target"), target);
    // No socket file may appear: the refusal comes before the relay binds.
    EXPECT_FALSE(Exists(path));
}

INSTANTIATE_TEST_SUITE_P(
    RelayStartTest, SomethingElseAtTheLockPath,
    ::testing::Values(LockPathCase{"AFileWithContent", Squatter::FileWithContent, "it has content"},
                      LockPathCase{"AFifo", Squatter::Fifo, "it is a FIFO"},
                      LockPathCase{"ADirectory", Squatter::Directory, "it is a directory"},
                      LockPathCase{"ASymbolicLink", Squatter::SymbolicLink,
                                   "it is a symbolic link"},
                      LockPathCase{"AFileOfAnotherUser", Squatter::FileOfAnotherUser,
                                   "it belongs to user " + std::to_string(kAnotherUser)}),
    [](const auto& info) { return std::string(info.param.Name); });

// A directory of the test's that nobody may change while it lives (a relay started with
// KeepsToFileModes, also under root).
class ReadOnly {
public:
    // 0500 leaves the owner read and search but no write, so no entry in the directory can be
    // created or removed. The destructor restores 0700 so QTemporaryDir can delete it.
    explicit ReadOnly(std::string directory) : directory_(std::move(directory)) {
        ::chmod(directory_.c_str(), 0500);
    }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;
    ~ReadOnly() { ::chmod(directory_.c_str(), 0700); }

private:
    std::string directory_;
};

class RelayInAReadOnlyDirectory : public RelayStartTest {
protected:
    void SetUp() override { ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0); }

    // Members initialise in declaration order, so path and lock are built from a directory already
    // set. NextPath runs once per fixture.
    const std::string directory = NextPath() + ".d";
    const std::string path = directory + "/tramlex.sock";
    const std::string lock = relay::LockPath(path);
};

TEST_F(RelayInAReadOnlyDirectory, ThatCannotRemoveAStaleSocketSaysWhy) {
    // The leftovers must be made before the directory turns read-only, since nothing can be
    // created in it afterwards.
    ASSERT_NO_FATAL_FAILURE(Leave(Leftover::StaleSocketAndLock, path));
    const ReadOnly readOnly(directory);

    RelayChild refused(path, {.KeepsToFileModes = true});

    EXPECT_EQ(refused.FirstLine(), "");
    EXPECT_EQ(refused.WaitForItsEnd(), relay::kExitCannotServe);
    // The order is part of the contract: the lock's removal is attempted and reported before the
    // stale socket's.
    EXPECT_EQ(refused.Errors(), "tramlex: cannot remove " + lock +
                                    ": Permission denied\n"
                                    "tramlex: cannot remove the stale socket " +
                                    path + ": Permission denied\n");
}

TEST_F(RelayInAReadOnlyDirectory, ThatCannotRemoveItsFilesAtTheEndSaysSo) {
    RelayChild started(path, {.KeepsToFileModes = true});
    ASSERT_EQ(started.FirstLine(), "tramlex: listening on " + path + "\n");
    // Made read-only only after the relay listens, so startup succeeds and only the removal at the
    // stop fails.
    const ReadOnly readOnly(directory);

    ::kill(started.Pid(), SIGTERM);

    EXPECT_EQ(started.WaitForItsEnd(), relay::kExitStopped);
    // Here the socket is reported before the lock, the reverse of the startup case. Both files
    // must remain.
    EXPECT_EQ(started.Errors(), "tramlex: cannot remove " + path +
                                    ": Permission denied\n"
                                    "tramlex: cannot remove " +
                                    lock + ": Permission denied\n");
    EXPECT_TRUE(Exists(path));
    EXPECT_TRUE(Exists(lock));
}

// Polls without pausing, so that a stop signal follows the file's birth as closely as it can.
bool AppearsWithinBound(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + kFileBound;
    struct stat status {};
    // No sleep between polls, so the signal lands as soon after the file's birth as this process
    // can see it.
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

        // Even stopped right at its birth, the relay must exit with 0 and remove both files it
        // made.
        ASSERT_EQ(started.Wait(), 0);
        ASSERT_FALSE(Exists(path));
        ASSERT_FALSE(Exists(relay::LockPath(path)));
    }
}

} // namespace
} // namespace relay_tests
