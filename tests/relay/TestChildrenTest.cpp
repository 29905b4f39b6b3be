// Whatever a test starts ends with the test process, even when the test dies without cleaning up.

#include "testkit/RelayProcess.h"
#include "tests/support/TieToTest.h"
#include "wire/LineSocket.h"
#include "wire/RelaySocketPath.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace relay_tests {
namespace {

using namespace std::chrono_literals;

constexpr auto kHelperBound = 30s;
constexpr auto kDeathBound = 10s;
constexpr auto kPollPause = 10ms;

struct Started {
    pid_t Pid = -1;
    std::string SocketPath;
};

// Runs start in a helper process that then dies as a crash does, with no destructor run; what
// start had started.
Started StartedByACrashingHelper(const std::function<Started()>& start) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        return {};
    }
    const pid_t helper = ::fork();
    if (helper == 0) {
        ::close(channel[0]);
        try {
            const Started started = start();
            const std::string report = std::to_string(started.Pid) + " " + started.SocketPath;
            [[maybe_unused]] const auto written = ::write(channel[1], report.data(), report.size());
        } catch (...) {
        }
        ::raise(SIGKILL);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[256];
    ssize_t count = 0;
    const auto deadline = std::chrono::steady_clock::now() + kHelperBound;
    while (wire::WaitReadable(channel[0], deadline) &&
           (count = ::read(channel[0], buffer, sizeof buffer)) > 0) {
        report.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(channel[0]);
    ::kill(helper, SIGKILL); // should it hang instead of crashing
    ::waitpid(helper, nullptr, 0);
    Started started;
    const auto blank = report.find(' ');
    if (blank != std::string::npos) {
        started.Pid = std::stoi(report.substr(0, blank));
        started.SocketPath = report.substr(blank + 1);
    }
    return started;
}

// Gone, or a zombie that nobody has reaped yet.
bool HasEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return true;
    }
    const auto state = line.find(") ");
    return state != std::string::npos && line[state + 2] == 'Z';
}

bool EndsWithinBound(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + kDeathBound;
    while (!HasEnded(pid)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollPause);
    }
    return true;
}

// Kills a survivor and removes its socket directory, so a failure leaves nothing behind.
void CleanUp(const Started& started) {
    if (!HasEnded(started.Pid)) {
        ::kill(started.Pid, SIGKILL);
    }
    std::filesystem::remove_all(std::filesystem::path(started.SocketPath).parent_path());
}

TEST(TestChildrenTest, ARelayProcessEndsWithTheTestThatStartedIt) {
    const Started started = StartedByACrashingHelper([] {
        auto* relay = new testing_support::RelayProcess; // never deleted: the helper crashes
        return Started{relay->Pid(), relay->SocketPath()};
    });
    ASSERT_GT(started.Pid, 0);

    EXPECT_TRUE(EndsWithinBound(started.Pid));
    CleanUp(started);
}

TEST(TestChildrenTest, AProgramStartedThroughQProcessEndsWithTheTestThatStartedIt) {
    const Started started = StartedByACrashingHelper([] {
        const std::string directory = testing_support::RelayProcess::MakeSocketDirectory();
        auto* relay = new QProcess; // never deleted: the helper crashes
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(wire::kRelaySocketVariable,
                           QString::fromStdString(directory + "/tramlex.sock"));
        relay->setProcessEnvironment(environment);
        testing_support::TieToTest(*relay);
        relay->start(QString::fromStdString(testing_support::RelayProcess::RelayBinary()), {});
        relay->waitForStarted();
        return Started{static_cast<pid_t>(relay->processId()), directory + "/tramlex.sock"};
    });
    ASSERT_GT(started.Pid, 0);

    EXPECT_TRUE(EndsWithinBound(started.Pid));
    CleanUp(started);
}

} // namespace
} // namespace relay_tests
