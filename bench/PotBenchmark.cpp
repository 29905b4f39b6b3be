// How much the pot costs while the kernel runs, and what it adds to a register read.
//
// The pot window runs in this process on the real RelayBridge and a private relay, offscreen;
// the kernel is a blocking client on a thread of its own. CPU is that of the window's thread
// alone, per second of wall time. The read floor is the same read answered by a device that
// does nothing but answer. Prints figures; never fails.
#include "bench/PotReadLatency.h"
#include "bridge/RelayBridge.h"
#include "pot/core/Pot.h"
#include "pot/ui/PotWindow.h"
#include "relay/KernelClient.h"
#include "tests/support/RelayProcess.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr bridge::RegisterAddress AdcControlStatus = 0xFFFFE8;
constexpr int FastestSpeed = 6;
constexpr std::chrono::seconds IdleRun{10};
constexpr std::chrono::seconds ReadRun{5};
constexpr int WarmUpReads = 500;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Serves this thread's event loop for the given time.
void ServeFor(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the kernel's reads on a thread of their own while this thread serves the device, and
// measures this thread's CPU meanwhile.
struct ReadRunFigures {
    bench::LatencyFigures Latency;
    double CpuShare = 0;
    double ReadsPerSecond = 0;
};

ReadRunFigures RunReads(relay::KernelClient& kernel, bridge::RegisterAddress address,
                        std::chrono::seconds duration) {
    bench::LatencySamples samples;
    QEventLoop loop;
    std::thread worker([&] {
        for (int i = 0; i < WarmUpReads; ++i) {
            kernel.Read(address);
        }
        const auto end = Clock::now() + duration;
        while (Clock::now() < end) {
            const auto start = Clock::now();
            kernel.Read(address);
            samples.Add(Clock::now() - start);
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    const double cpuStart = ThreadCpuSeconds();
    const auto wallStart = Clock::now();
    loop.exec();
    const std::chrono::duration<double> wall = Clock::now() - wallStart;
    const double cpu = ThreadCpuSeconds() - cpuStart;
    worker.join();
    return {samples.Figures(), cpu / wall.count(), samples.Count() / wall.count()};
}

// A device that only answers: the floor of a read through relay and bridge.
class AnsweringDevice final : public bridge::DeviceBridgeEvents {
public:
    explicit AnsweringDevice(bridge::DeviceBridge& bridge) : bridge_(bridge) {}
    void RegisterRead(bridge::RegisterAddress, std::int32_t) override {
        bridge_.SetAccessValue(0x8C);
    }
    void RegisterWritten(bridge::RegisterAddress, std::int32_t) override {}
    void KernelStarted() override {}
    void KernelStopped() override {}

private:
    bridge::DeviceBridge& bridge_;
};

bench::LatencyFigures MeasureFloor() {
    testing_support::RelayProcess relay;
    bridge::RelayBridge bridge("floor");
    AnsweringDevice device(bridge);
    bridge.SetEvents(&device);
    bridge.Connect();
    bridge.MapRegister(AdcControlStatus, 1);
    relay::KernelClient kernel;
    kernel.Start();
    return RunReads(kernel, AdcControlStatus, ReadRun).Latency;
}

struct PotFigures {
    double IdleCpuShare = 0;
    long IdleTicks = 0;
    ReadRunFigures Reads;
};

PotFigures MeasurePot() {
    testing_support::RelayProcess relay;
    bridge::RelayBridge bridge("vessora");
    pot::Pot pot(bridge);
    pot::PotWindow window(pot, bridge);
    PotFigures figures;
    if (!window.Load()) {
        std::printf("the pot could not load on the relay\n");
        return figures;
    }
    window.show();
    // The user's click on the speed slider's fast end: a 100 ms tick of 10 s each.
    pot.OnSlider1Click(FastestSpeed);
    window.Render();
    relay::KernelClient kernel;
    kernel.Start();
    ServeFor(std::chrono::milliseconds(500));

    const double lastTimeStart = pot.State.LastTime;
    const double cpuStart = ThreadCpuSeconds();
    const auto wallStart = Clock::now();
    ServeFor(IdleRun);
    const std::chrono::duration<double> wall = Clock::now() - wallStart;
    figures.IdleCpuShare = (ThreadCpuSeconds() - cpuStart) / wall.count();
    figures.IdleTicks = std::lround((pot.State.LastTime - lastTimeStart) / 10.0);

    figures.Reads = RunReads(kernel, AdcControlStatus, ReadRun);
    return figures;
}

void PrintLatency(const char* name, const bench::LatencyFigures& figures) {
    std::printf("  %-34s median %7.1f us   p99 %7.1f us   (%zu reads)\n", name,
                figures.Microseconds.Median, figures.Microseconds.P99, figures.Count);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);

    const bench::LatencyFigures floor = MeasureFloor();
    const PotFigures pot = MeasurePot();

    std::printf("vessora benchmark (platform %s, window in this process; CPU of its thread)\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("  kernel running, 100 ms tick, fastest speed: %.2f %% of one core "
                "(%ld ticks in %lld s)\n",
                pot.IdleCpuShare * 100, pot.IdleTicks, static_cast<long long>(IdleRun.count()));
    std::printf("  kernel reading the A/D converter in a tight loop: %.1f %% of one core, "
                "%.0f reads/s\n",
                pot.Reads.CpuShare * 100, pot.Reads.ReadsPerSecond);
    std::printf("register read 0xFFFFE8, kernel to device and back:\n");
    PrintLatency("bare device (floor)", floor);
    PrintLatency("pot window", pot.Reads.Latency);
    if (floor.Microseconds.Median > 0) {
        std::printf("  pot / floor: median %.2f x, p99 %.2f x\n",
                    pot.Reads.Latency.Microseconds.Median / floor.Microseconds.Median,
                    pot.Reads.Latency.Microseconds.P99 / floor.Microseconds.P99);
    }
    return 0;
}
