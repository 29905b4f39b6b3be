// The relay at its descriptor limit: below what a kernel and a device need it refuses to start and
// says why; above, newcomers are closed at once, the relay idles, and it greets again once clients
// leave, as often as the limit is reached.

#include "relay/ListeningSocket.h"
#include "relay/RelayExitStatus.h"
#include "testkit/RelayProcess.h"
#include "tests/relay/RawClient.h"
#include "tests/relay/RelayChild.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace relay_tests {
namespace {

using namespace std::chrono_literals;
using Clients = std::vector<std::unique_ptr<RawClient>>;

// Standard streams, lock, listening socket, event loop, signals, spare, a kernel and a device.
constexpr rlim_t kFewestDescriptors = 10;

// UndefinedBehaviorSanitizer checks a call on a polymorphic object it has not yet seen by
// probing memory through a pipe of its own; the lowest limits leave no room for one, and then
// that check fails, not the relay.
#if defined(__has_feature)
#if __has_feature(undefined_behavior_sanitizer)
#define RELAY_TESTS_SANITIZED
#endif
#endif
#ifdef RELAY_TESTS_SANITIZED
constexpr bool kSanitizerNeedsDescriptors = true;
#else
constexpr bool kSanitizerNeedsDescriptors = false;
#endif
constexpr const char* kNoRoomForSanitizer =
    "the sanitizer's own checks need descriptors that the lowest limits leave none of";

constexpr rlim_t kDescriptorLimit = 24;
constexpr std::size_t kMostClients = 64; // far beyond what the limit lets in
constexpr int kNewcomers = 3;
constexpr std::size_t kLeaving = 3;
constexpr auto kIdlePeriod = 1s;
constexpr double kMostIdleCpuShare = 0.2;
constexpr auto kGreetingBound = 10s;
constexpr auto kRetryPause = 10ms;

// Connects clients until a newcomer is turned away; false when none is.
bool FillUp(const std::string& path, Clients& clients) {
    while (clients.size() < kMostClients) {
        auto client = std::make_unique<RawClient>(path);
        if (client->Next() != "TRAMLEX 1") {
            return true;
        }
        clients.push_back(std::move(client));
    }
    return false;
}

// What newcomers see while the relay is full; they stay connected on this side.
std::vector<std::string> Newcomers(const std::string& path, Clients& newcomers) {
    std::vector<std::string> seen;
    for (int i = 0; i < kNewcomers; ++i) {
        newcomers.push_back(std::make_unique<RawClient>(path));
        seen.push_back(newcomers.back()->Next());
    }
    return seen;
}

// The CPU time a process spent, in clock ticks.
long CpuTicks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(file, stat);
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string skipped;
    for (int field = 3; field < 14; ++field) { // state .. cmajflt
        fields >> skipped;
    }
    long user = 0;
    long system = 0;
    fields >> user >> system;
    return user + system;
}

// The share of one core the process takes while nobody sends anything.
double IdleCpuShare(pid_t pid) {
    const long before = CpuTicks(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kIdlePeriod);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<double>(CpuTicks(pid) - before) /
           (elapsed.count() * static_cast<double>(::sysconf(_SC_CLK_TCK)));
}

// Whether a newcomer is greeted within the bound; the relay sees leaving clients in its own time.
bool NewcomerGreeted(const std::string& path, Clients& clients) {
    const auto deadline = std::chrono::steady_clock::now() + kGreetingBound;
    while (std::chrono::steady_clock::now() < deadline) {
        auto client = std::make_unique<RawClient>(path);
        if (client->Next() == "TRAMLEX 1") {
            clients.push_back(std::move(client));
            return true;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
    return false;
}

struct RefusedStart {
    int Status = -1;
    std::string Output;
    std::string Errors;
    bool FilesLeft = true; // the socket file or its lock file
};

// Runs tramlex on a socket of its own under the descriptor limit until it ends by itself.
RefusedStart StartUnder(rlim_t descriptorLimit) {
    QTemporaryDir directory;
    const std::string path = directory.filePath("tramlex.sock").toStdString();
    RelayChild relay(path, {.DescriptorLimit = descriptorLimit});
    RefusedStart ending;
    ending.Output = relay.FirstLine();
    ending.Status = relay.WaitForItsEnd();
    ending.Errors = relay.Errors();
    ending.FilesLeft =
        std::filesystem::exists(path) || std::filesystem::exists(relay::LockPath(path));
    return ending;
}

struct LowLimit {
    const char* Name;
    rlim_t Descriptors;
};

class RelayUnderALowLimit : public ::testing::TestWithParam<LowLimit> {};

// Listening there would serve nobody, so the relay says at once what to raise.
TEST_P(RelayUnderALowLimit, RefusesToStartAndNamesTheLimit) {
    if (kSanitizerNeedsDescriptors) {
        GTEST_SKIP() << kNoRoomForSanitizer;
    }
    const RefusedStart ending = StartUnder(GetParam().Descriptors);

    EXPECT_EQ(ending.Status, relay::kExitCannotServe);
    EXPECT_EQ(ending.Errors,
              "tramlex: too few file descriptors to serve a kernel and a device (the limit is " +
                  std::to_string(GetParam().Descriptors) +
                  "); raise it, e.g. with ulimit -n 1024\n");
    EXPECT_EQ(ending.Output, "");
    EXPECT_FALSE(ending.FilesLeft);
}

INSTANTIATE_TEST_SUITE_P(RelayDescriptorLimitTest, RelayUnderALowLimit,
                         ::testing::Values(LowLimit{"NoRoomForTheEventLoop", 5},
                                           LowLimit{"NoRoomForTheSignals", 6},
                                           LowLimit{"NoRoomForTheSpare", 7},
                                           LowLimit{"NoRoomForAClient", 8},
                                           LowLimit{"RoomForOneClient", kFewestDescriptors - 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(RelayDescriptorLimitTest, AtTheFewestDescriptorsAKernelReadsFromADevice) {
    if (kSanitizerNeedsDescriptors) {
        GTEST_SKIP() << kNoRoomForSanitizer;
    }
    testing_support::RelayProcess relay(kFewestDescriptors);
    RawClient device = MapperOn(relay.SocketPath(), "panel", "0xFFFFD1");
    RawClient kernel(relay.SocketPath());

    EXPECT_EQ(kernel.Greet("HELLO KERNEL"), "OK");
    kernel.Say("READ 0xFFFFD1\n");
    EXPECT_EQ(device.Next(), "READ 1 0xFFFFD1");
    device.Say("ANSWER 1 0xEF\n");
    EXPECT_EQ(kernel.Next(), "VALUE 0xFFFFD1 0xEF");
}

TEST(RelayDescriptorLimitTest, NewcomersAreClosedAtOnceAndTheRelayIdlesEveryTimeItIsFull) {
    testing_support::RelayProcess relay(kDescriptorLimit);
    const std::vector<std::string> closed(kNewcomers, "<closed>");
    Clients clients;
    ASSERT_TRUE(FillUp(relay.SocketPath(), clients));

    Clients newcomers;
    EXPECT_EQ(Newcomers(relay.SocketPath(), newcomers), closed);
    EXPECT_LT(IdleCpuShare(relay.Pid()), kMostIdleCpuShare);

    clients.resize(clients.size() - kLeaving);
    EXPECT_TRUE(NewcomerGreeted(relay.SocketPath(), clients));

    ASSERT_TRUE(FillUp(relay.SocketPath(), clients));
    EXPECT_EQ(Newcomers(relay.SocketPath(), newcomers), closed);
    EXPECT_LT(IdleCpuShare(relay.Pid()), kMostIdleCpuShare);
}

} // namespace
} // namespace relay_tests
