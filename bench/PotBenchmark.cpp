// How much the pot costs while the kernel runs, and what it adds to a register read.
//
// The pot window runs in this process on the real RelayBridge and a private relay, offscreen;
// the kernel is a blocking client on a thread of its own. CPU is that of the window's thread
// alone, per second of wall time. The read floor is the same read answered, on a relay of its
// own, by a device that does nothing but answer, served by an event loop on a thread of its own.
// The floor and the pot read in turns, so that a change in the machine's load falls on both
// alike; the floor's kernel reads from the window's thread, so the pot's timer neither runs nor
// delays a read meanwhile. Prints figures; never fails.
#include "bench/PotReadLatency.h"
#include "bridge/RelayBridge.h"
#include "pot/app/Vessora.h"
#include "pot/core/Pot.h"
#include "pot/core/PotRegisterMap.h"
#include "pot/ui/PotWindow.h"
#include "relay/KernelClient.h"
#include "testkit/QtEventLoop.h"
#include "testkit/RelayProcess.h"
#include "wire/WireProtocol.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <functional>
#include <future>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto AdcControlStatus =
    static_cast<bridge::RegisterAddress>(pot::PotRegister::AdcControlStatus);
constexpr std::chrono::milliseconds Settle{500};
constexpr std::chrono::seconds IdleRun{10};
constexpr std::chrono::seconds ReadRun{5};
constexpr int ReadTurns = 10;
constexpr std::chrono::milliseconds ReadTurn = std::chrono::milliseconds(ReadRun) / ReadTurns;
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

// This thread's CPU time and the wall time over one or more stretches of work.
struct Usage {
    double CpuSeconds = 0;
    double WallSeconds = 0;

    void Add(const Usage& stretch) {
        CpuSeconds += stretch.CpuSeconds;
        WallSeconds += stretch.WallSeconds;
    }
};

// Runs work on a thread of its own while this thread serves its event loop; returns this
// thread's CPU and the wall time meanwhile.
Usage MeasureServing(const std::function<void()>& work) {
    const double cpuStart = ThreadCpuSeconds();
    const auto wallStart = Clock::now();
    testing_support::ServeWhile(work);
    const std::chrono::duration<double> wall = Clock::now() - wallStart;
    return {ThreadCpuSeconds() - cpuStart, wall.count()};
}

void WarmUp(relay::KernelClient& kernel) {
    for (int i = 0; i < WarmUpReads; ++i) {
        kernel.Read(AdcControlStatus);
    }
}

// Reads the A/D converter for one turn, timing each read.
void TimeReads(relay::KernelClient& kernel, bench::LatencySamples& samples) {
    const auto end = Clock::now() + ReadTurn;
    while (Clock::now() < end) {
        const auto start = Clock::now();
        kernel.Read(AdcControlStatus);
        samples.Add(Clock::now() - start);
    }
}

// A device that only answers: the floor of a read through relay and bridge.
class AnsweringDevice final : public bridge::DeviceBridgeEvents {
public:
    explicit AnsweringDevice(bridge::DeviceBridge& bridge) : bridge_(bridge) {}
    void RegisterRead(bridge::RegisterAddress, std::int32_t) override {
        bridge_.SetAccessValue(pot::AdcControlStatusAnswer);
    }
    void RegisterWritten(bridge::RegisterAddress, std::int32_t) override {}
    void KernelStarted() override {}
    void KernelStopped() override {}

private:
    bridge::DeviceBridge& bridge_;
};

// The answering device on the relay that TRAMLEX_SOCKET names: connected and mapped once
// constructed, and served by an event loop on a thread of its own until destroyed.
class FloorDevice {
public:
    FloorDevice() : thread_([this] { Serve(); }) {
        try {
            loop_ = started_.get_future().get();
        } catch (...) {
            thread_.join();
            throw;
        }
    }
    FloorDevice(const FloorDevice&) = delete;
    FloorDevice& operator=(const FloorDevice&) = delete;
    ~FloorDevice() {
        QMetaObject::invokeMethod(loop_, &QEventLoop::quit, Qt::QueuedConnection);
        thread_.join();
    }

private:
    void Serve() {
        QEventLoop loop; // first: it gives the thread the event dispatcher the bridge needs
        bridge::RelayBridge bridge("floor");
        AnsweringDevice device(bridge);
        bridge.SetEvents(&device);
        try {
            bridge.Connect();
            bridge.MapRegister(AdcControlStatus, bridge::MapRegisterFlag);
        } catch (...) {
            started_.set_exception(std::current_exception());
            return;
        }
        started_.set_value(&loop);
        loop.exec();
    }

    std::promise<QEventLoop*> started_; // kept until the thread is joined: it sets it
    std::thread thread_;
    QEventLoop* loop_ = nullptr;
};

// The floor: a private relay, the answering device and a started kernel.
class Floor {
public:
    Floor() { kernel_.Start(); }
    relay::KernelClient& Kernel() { return kernel_; }

private:
    testing_support::RelayProcess relay_;
    FloorDevice device_;
    relay::KernelClient kernel_{relay_.SocketPath()};
};

struct IdleFigures {
    double CpuShare = 0;
    long Ticks = 0;
    int TickMilliseconds = 0;
};

// The pot window on a private relay, once loaded with the kernel running at the fastest speed.
class PotRig {
public:
    PotRig() : pot_(bridge_), window_(pot_, bridge_) {}

    bool Load() {
        if (!window_.Load()) {
            return false;
        }
        window_.show();
        // The user's click on the speed slider's fast end: the shortest ticks, each of the most
        // simulated time.
        pot_.OnSlider1Click(pot::LastSliderPosition);
        window_.Render();
        kernel_.emplace(relay_.SocketPath());
        kernel_->Start();
        ServeFor(Settle);
        return true;
    }

    IdleFigures MeasureIdle() {
        const double lastTimeStart = pot_.State.LastTime;
        const double cpuStart = ThreadCpuSeconds();
        const auto wallStart = Clock::now();
        ServeFor(IdleRun);
        const std::chrono::duration<double> wall = Clock::now() - wallStart;
        return {(ThreadCpuSeconds() - cpuStart) / wall.count(),
                std::lround((pot_.State.LastTime - lastTimeStart) / pot_.TickSeconds()),
                pot_.Window.Timer1Interval};
    }

    relay::KernelClient& Kernel() { return *kernel_; }

private:
    testing_support::RelayProcess relay_;
    bridge::RelayBridge bridge_{pot::DeviceName};
    pot::Pot pot_;
    pot::PotWindow window_;
    std::optional<relay::KernelClient> kernel_; // once the pot is loaded
};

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

    Floor floor;
    PotRig pot;
    if (!pot.Load()) {
        std::printf("the pot could not load on the relay\n");
        return 0;
    }
    const IdleFigures idle = pot.MeasureIdle();

    bench::LatencySamples floorSamples;
    bench::LatencySamples potSamples;
    Usage potReading;
    WarmUp(floor.Kernel());
    testing_support::ServeWhile([&] { WarmUp(pot.Kernel()); });
    for (int turn = 0; turn < ReadTurns; ++turn) {
        TimeReads(floor.Kernel(), floorSamples);
        potReading.Add(MeasureServing([&] { TimeReads(pot.Kernel(), potSamples); }));
    }
    const bench::LatencyFigures floorFigures = floorSamples.Figures();
    const bench::LatencyFigures potFigures = potSamples.Figures();

    std::printf("vessora benchmark (platform %s, window in this process; CPU of its thread)\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("  kernel running, %d ms tick, fastest speed: %.2f %% of one core "
                "(%ld ticks in %lld s)\n",
                idle.TickMilliseconds, idle.CpuShare * 100, idle.Ticks,
                static_cast<long long>(IdleRun.count()));
    std::printf("  kernel reading the A/D converter in a tight loop: %.1f %% of one core, "
                "%.0f reads/s\n",
                potReading.CpuSeconds / potReading.WallSeconds * 100,
                static_cast<double>(potFigures.Count) / potReading.WallSeconds);
    std::printf("register read %s, kernel to device and back, in %d turns each:\n",
                wire::AddressText(static_cast<std::uint32_t>(AdcControlStatus)).c_str(), ReadTurns);
    PrintLatency("bare device (floor)", floorFigures);
    PrintLatency("pot window", potFigures);
    if (floorFigures.Microseconds.Median > 0) {
        std::printf("  pot / floor: median %.2f x, p99 %.2f x\n",
                    potFigures.Microseconds.Median / floorFigures.Microseconds.Median,
                    potFigures.Microseconds.P99 / floorFigures.Microseconds.P99);
    }
    return 0;
}
