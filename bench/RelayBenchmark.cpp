// The relay's read path against the machine's floor, in one run:
//  (a) a bare ping-pong of one short line between two processes over a Unix socket;
//  (b) a full kernel read: kernel -> tramlex -> a device answering through RelayBridge in its
//      Qt event loop (its own process) -> tramlex -> kernel, one read in flight.
// Prints the median and 99th percentile per round trip, round trips per second and the ratio
// of (b) to (a). Usage: relay_bench [round trips]

#include "bridge/RelayBridge.h"
#include "relay/KernelClient.h"
#include "tests/support/RelayProcess.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
constexpr bridge::RegisterAddress kPort2Data = 0xFFFFD1;
constexpr std::uint8_t kIdleButtons = 0xFF;
constexpr std::string_view kPingLine = "READ 0xFFFFD1\n";
constexpr std::chrono::seconds kDeviceStartTimeout{10};

struct Figures {
    double MedianMicroseconds;
    double P99Microseconds;
    double PerSecond;
};

// Times count round trips after a warm-up; every sample is kept, no allocation while timing.
Figures Measure(int count, const std::function<void()>& roundTrip) {
    for (int i = 0; i < kWarmUpRoundTrips; ++i) {
        roundTrip();
    }
    std::vector<double> samples(static_cast<std::size_t>(count));
    const auto start = Clock::now();
    for (auto& sample : samples) {
        const auto before = Clock::now();
        roundTrip();
        sample = std::chrono::duration<double, std::micro>(Clock::now() - before).count();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples[samples.size() * 99 / 100], count / seconds};
}

void Print(const char* what, const Figures& figures) {
    std::printf("%-58s median %7.2f us   p99 %7.2f us   %9.0f per second\n", what,
                figures.MedianMicroseconds, figures.P99Microseconds, figures.PerSecond);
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

Figures MeasureBarePingPong(int count) {
    std::array<int, 2> ends{};
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends.data());
    const pid_t echo = ::fork();
    if (echo == 0) {
        ::close(ends[0]);
        std::array<char, 64> line{};
        while (ReadLine(ends[1], line)) {
            ::write(ends[1], kPingLine.data(), kPingLine.size());
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::array<char, 64> line{};
    const auto figures = Measure(count, [&] {
        ::write(ends[0], kPingLine.data(), kPingLine.size());
        ReadLine(ends[0], line);
    });
    ::close(ends[0]);
    ::waitpid(echo, nullptr, 0);
    return figures;
}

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
    device.MapRegister(kPort2Data, 1);
    std::exit(application.exec());
}

Figures MeasureFullRead(int count) {
    testing_support::RelayProcess relay;
    const pid_t device = ::fork();
    if (device == 0) {
        RunDevice();
    }
    relay::KernelClient kernel;
    const auto deadline = Clock::now() + kDeviceStartTimeout;
    while (true) {
        try {
            kernel.Read(kPort2Data);
            break;
        } catch (const relay::KernelError&) {
            if (Clock::now() > deadline) {
                throw;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    const auto figures = Measure(count, [&] { kernel.Read(kPort2Data); });
    ::kill(device, SIGKILL);
    ::waitpid(device, nullptr, 0);
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRoundTrips;
    std::printf("%d round trips each, after %d to warm up\n", count, kWarmUpRoundTrips);
    const auto bare = MeasureBarePingPong(count);
    Print("(a) bare ping-pong of one line, two processes", bare);
    const auto full = MeasureFullRead(count);
    Print("(b) kernel -> relay -> RelayBridge device -> relay -> kernel", full);
    std::printf("ratio (b)/(a): median %.2f, p99 %.2f\n",
                full.MedianMicroseconds / bare.MedianMicroseconds,
                full.P99Microseconds / bare.P99Microseconds);
    return 0;
}
