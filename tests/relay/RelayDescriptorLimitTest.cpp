// The relay at its descriptor limit: newcomers are closed at once, the relay idles, and it greets
// again once clients leave, as often as the limit is reached.

#include "tests/relay/RawClient.h"
#include "tests/support/RelayProcess.h"

#include <gtest/gtest.h>

#include <chrono>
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
