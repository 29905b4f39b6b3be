// The relay's read path against the machine's floor, in one run:
//  (a) a bare ping-pong of one short line between two processes over a Unix socket;
//  (b) a full kernel read: kernel -> tramlex -> a device answering through RelayBridge in its
//      Qt event loop (its own process) -> tramlex -> kernel, one read in flight.
// Prints the median and 99th percentile per round trip, round trips per second and the ratio
// of (b) to (a), for two placements of the processes:
//  - as scheduled: wherever the OS puts them, as on a user's machine. Where a wake-up on another
//    CPU is dear (virtual CPUs), this measures how (b)'s three processes get spread more than
//    the relay's work;
//  - all on one CPU: every process of (a) and (b) pinned to the same CPU, the relay's own cost
//    and the figure to compare across changes.
// As scheduled, it also prints (b) under a flood of connections: two threads connect and close
// in a loop for a few seconds while the kernel reads. Beside the reads' median, 99th percentile,
// slowest and failures it gives the most descriptors the relay held meanwhile and its resident
// memory before and after.
// Usage: relay_bench [round trips]

#include "bridge/RelayBridge.h"
#include "relay/KernelClient.h"
#include "testkit/ConnectionFlood.h"
#include "testkit/Percentiles.h"
#include "testkit/RelayProcess.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultRoundTrips = 100000;
constexpr int kWarmUpRoundTrips = 2000;
// (a) and (b) take turns, so that a change in the machine's load falls on both alike.
constexpr int kRounds = 10;
constexpr bridge::RegisterAddress kPort2Data = 0xFFFFD1;
constexpr std::uint8_t kIdleButtons = 0xFF;
constexpr std::string_view kPingLine = "READ 0xFFFFD1\n";
constexpr std::chrono::seconds kDeviceStartTimeout{10};
constexpr int kFloodThreads = 2;
constexpr std::chrono::seconds kFloodTime{5};
// How long the relay may take to be rid of the flood's last clients before its memory is read.
constexpr std::chrono::seconds kSettleTimeout{10};

struct Figures {
    testing_support::LatencySummary Microseconds;
    double PerSecond;
};

struct PlacementFigures {
    Figures Bare;
    Figures Full;
};

// Round-trip times, kept whole; nothing is allocated while timing.
class Samples {
public:
    explicit Samples(int count) { microseconds_.reserve(static_cast<std::size_t>(count)); }

    void Time(int count, const std::function<void()>& roundTrip) {
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i) {
            const auto before = Clock::now();
            roundTrip();
            microseconds_.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - before).count());
        }
        seconds_ += std::chrono::duration<double>(Clock::now() - start).count();
    }

    Figures Summary() const {
        return {testing_support::Summarize(microseconds_),
                static_cast<double>(microseconds_.size()) / seconds_};
    }

private:
    std::vector<double> microseconds_;
    double seconds_ = 0;
};

void Print(const char* what, const Figures& figures) {
    std::printf("%-60s median %7.2f us   p99 %7.2f us   %9.0f per second\n", what,
                figures.Microseconds.Median, figures.Microseconds.P99, figures.PerSecond);
}

// Reads one line into line, whatever its length up to the buffer; false at end of stream.
bool ReadLine(int fd, std::array<char, 64>& line) {
    std::size_t filled = 0;
    while (filled == 0 || line[filled - 1] != '\n') {
        const auto count = ::read(fd, line.data() + filled, line.size() - filled);
        if (count <= 0) {
            return false;
        }
        filled += static_cast<std::size_t>(count);
    }
    return true;
}

// (a): a child process echoes every line it gets.
class BarePingPong {
public:
    BarePingPong() {
        std::array<int, 2> ends{};
        ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends.data());
        echo_ = ::fork();
        if (echo_ == 0) {
            ::close(ends[0]);
            std::array<char, 64> line{};
            while (ReadLine(ends[1], line)) {
                ::write(ends[1], kPingLine.data(), kPingLine.size());
            }
            ::_exit(0);
        }
        ::close(ends[1]);
        fd_ = ends[0];
    }
    ~BarePingPong() {
        ::close(fd_);
        ::waitpid(echo_, nullptr, 0);
    }

    void RoundTrip() {
        ::write(fd_, kPingLine.data(), kPingLine.size());
        ReadLine(fd_, line_);
    }

private:
    pid_t echo_ = -1;
    int fd_ = -1;
    std::array<char, 64> line_{};
};

// The device process: port 2 answered from the Qt event loop, until it is killed.
[[noreturn]] void RunDevice() {
    int argc = 1;
    std::array<char*, 2> argv{const_cast<char*>("relay_bench_device"), nullptr};
    QCoreApplication application(argc, argv.data());
    struct Answering : bridge::DeviceBridgeEvents {
        bridge::DeviceBridge* Bridge = nullptr;
        void RegisterRead(bridge::RegisterAddress, std::int32_t) override {
            Bridge->SetAccessValue(kIdleButtons);
        }
        void RegisterWritten(bridge::RegisterAddress, std::int32_t) override {}
        void KernelStarted() override {}
        void KernelStopped() override {}
    } events;
    bridge::RelayBridge device("bench");
    events.Bridge = &device;
    device.SetEvents(&events);
    device.Connect();
    device.MapRegister(kPort2Data, bridge::MapRegisterFlag);
    std::exit(application.exec());
}

// (b): a private relay, a device process and the kernel in this one.
class FullRead {
public:
    FullRead() : device_(::fork()) {
        if (device_ == 0) {
            RunDevice();
        }
        kernel_.emplace();
        const auto deadline = Clock::now() + kDeviceStartTimeout;
        while (!DeviceAnswers()) {
            if (Clock::now() > deadline) {
                throw std::runtime_error("the device did not come up");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~FullRead() {
        ::kill(device_, SIGKILL);
        ::waitpid(device_, nullptr, 0);
    }

    void RoundTrip() { kernel_->Read(kPort2Data); }
    pid_t RelayPid() const { return relay_.Pid(); }
    const std::string& SocketPath() const { return relay_.SocketPath(); }

private:
    bool DeviceAnswers() {
        try {
            kernel_->Read(kPort2Data);
            return true;
        } catch (const relay::KernelError&) {
            return false;
        }
    }

    testing_support::RelayProcess relay_;
    pid_t device_;
    std::optional<relay::KernelClient> kernel_; // made after the fork: the device has none
};

// What /proc tells of the relay's process.
std::size_t OpenDescriptors(pid_t pid) {
    const auto directory = "/proc/" + std::to_string(pid) + "/fd";
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(directory),
                                                  std::filesystem::directory_iterator()));
}

long ResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    long kilobytes = -1;
    while (status >> word) {
        if (word == "VmRSS:") {
            status >> kilobytes;
        }
    }
    return kilobytes;
}

struct FloodFigures {
    testing_support::LatencySummary Microseconds;
    double Slowest = 0;
    int Reads = 0;
    int Failed = 0;
    std::size_t MostDescriptors = 0;
    long KilobytesBefore = 0;
    long KilobytesAfter = 0;
};

// (b) for kFloodTime while the flood goes on; a read that fails counts, and so does its time.
FloodFigures MeasureUnderFlood() {
    FullRead full;
    FloodFigures figures;
    const std::size_t quietDescriptors = OpenDescriptors(full.RelayPid());
    figures.KilobytesBefore = ResidentKilobytes(full.RelayPid());
    std::vector<double> microseconds;
    {
        testing_support::ConnectionFlood flood(full.SocketPath(), kFloodThreads);
        const auto end = Clock::now() + kFloodTime;
        while (Clock::now() < end) {
            const auto before = Clock::now();
            try {
                full.RoundTrip();
            } catch (const relay::KernelError&) {
                ++figures.Failed;
            }
            microseconds.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - before).count());
            figures.MostDescriptors =
                std::max(figures.MostDescriptors, OpenDescriptors(full.RelayPid()));
        }
    }
    const auto deadline = Clock::now() + kSettleTimeout;
    while (OpenDescriptors(full.RelayPid()) > quietDescriptors && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    figures.KilobytesAfter = ResidentKilobytes(full.RelayPid());
    figures.Reads = static_cast<int>(microseconds.size());
    figures.Slowest = *std::ranges::max_element(microseconds);
    figures.Microseconds = testing_support::Summarize(std::move(microseconds));
    return figures;
}

void ReportFlood(const FloodFigures& figures) {
    std::printf("  (b) while %d threads connect and close in a loop, %lld s: median %.2f us   p99 "
                "%.2f us   slowest %.0f us   %d reads, %d failed\n",
                kFloodThreads, static_cast<long long>(kFloodTime.count()),
                figures.Microseconds.Median, figures.Microseconds.P99, figures.Slowest,
                figures.Reads, figures.Failed);
    std::printf("      the relay meanwhile: at most %zu descriptors open; resident memory %ld kB "
                "before, %ld kB after\n",
                figures.MostDescriptors, figures.KilobytesBefore, figures.KilobytesAfter);
}

// Pins this process to the CPU it runs on and returns that CPU. Every process it starts
// afterwards inherits the pin (fork and exec keep it), with all its threads.
int PinToCurrentCpu() {
    const int cpu = ::sched_getcpu();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (cpu < 0 || ::sched_setaffinity(0, sizeof one, &one) != 0) {
        throw std::runtime_error("cannot pin the benchmark to one CPU");
    }
    return cpu;
}

// Starts (a) and (b) afresh, so that their processes take the placement this process has now.
PlacementFigures Measure(int count) {
    BarePingPong bare;
    FullRead full;
    Samples bareSamples(count);
    Samples fullSamples(count);
    Samples warmUp(2 * kWarmUpRoundTrips);
    warmUp.Time(kWarmUpRoundTrips, [&] { bare.RoundTrip(); });
    warmUp.Time(kWarmUpRoundTrips, [&] { full.RoundTrip(); });
    for (int round = 0; round < kRounds; ++round) {
        bareSamples.Time(count / kRounds, [&] { bare.RoundTrip(); });
        fullSamples.Time(count / kRounds, [&] { full.RoundTrip(); });
    }
    return {bareSamples.Summary(), fullSamples.Summary()};
}

void Report(const std::string& placement, const PlacementFigures& figures) {
    std::printf("\n%s\n", placement.c_str());
    Print("  (a) bare ping-pong of one line, two processes", figures.Bare);
    Print("  (b) kernel -> relay -> RelayBridge device -> relay -> kernel", figures.Full);
    std::printf("  ratio (b)/(a), %s: median %.2f, p99 %.2f\n", placement.c_str(),
                figures.Full.Microseconds.Median / figures.Bare.Microseconds.Median,
                figures.Full.Microseconds.P99 / figures.Bare.Microseconds.P99);
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(kRounds, std::atoi(argv[1])) : kDefaultRoundTrips;
    std::printf("%d round trips each, in %d turns, after %d to warm up, per placement\n", count,
                kRounds, kWarmUpRoundTrips);
    Report("as scheduled", Measure(count));
    ReportFlood(MeasureUnderFlood());
    // Last: the pin stays on this process.
    const int cpu = PinToCurrentCpu();
    Report("all on one CPU (" + std::to_string(cpu) + ")", Measure(count));
    return 0;
}
