// Drives the relay's Router with clients joining and leaving, greetings, maps (up to a small
// bound and over it), reads, answers (late, twice, with wrong tags), writes, interrupts,
// garbage and time passing, and checks every line it sends against RouterModel. The input is
// read as a list of steps: a byte choosing the step, a byte choosing the client, then the
// step's own bytes.

#include "tests/relay/fuzz/RouterModel.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace {

using router_fuzz::RouterModel;
using router_fuzz::Step;

constexpr int kClients = 5;
constexpr std::size_t kMaxSteps = 4000;
constexpr std::size_t kMaxGarbage = 48;
constexpr std::array<std::uint32_t, 3> kAddresses{0xFFFFD1, 0xFFFFD3, 0xFFFFD5};
constexpr auto kTimeUnit = std::chrono::milliseconds(8);
// Below the number of kAddresses, so that a device reaches the bound in a few steps.
constexpr std::size_t kMaxAddressesPerDevice = 2;

enum class Action {
    Join,
    Leave,
    Hello,
    Map,
    Read,
    Answer,
    Write,
    Interrupt,
    StartOrStop,
    Garbage,
    PassTime,
    Count
};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool IsEmpty() const { return offset_ >= size_; }
    std::uint8_t Byte() { return IsEmpty() ? 0 : data_[offset_++]; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

class RecordingOutbox : public relay::Outbox {
public:
    Step Sent;
    std::vector<relay::ClientId> Closed;

    void Send(relay::ClientId client, const wire::Message& message) override {
        std::string line;
        wire::AppendLine(line, message);
        Sent.push_back({client, std::move(line)});
    }
    void RequestInterrupt(relay::ClientId kernel, std::uint32_t vector) override {
        Send(kernel, {.Kind = wire::LineKind::Interrupt, .Vector = vector});
    }
    void Close(relay::ClientId client) override { Closed.push_back(client); }

    Step Take() { return std::exchange(Sent, {}); }
};

std::string Address(Input& input) {
    return wire::AddressText(kAddresses[input.Byte() % kAddresses.size()]);
}

// A tag that is right, one off, or anything.
std::uint32_t Tag(Input& input, const RouterModel& model) {
    const auto choice = input.Byte();
    switch (choice % 4) {
    case 0:
        return model.LastTag() + 1;
    case 1:
        return model.LastTag() - 1;
    case 2:
        return choice;
    default:
        return model.LastTag();
    }
}

std::string Garbage(Input& input) {
    std::string line;
    const std::size_t length = input.Byte() % kMaxGarbage;
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<char>(input.Byte());
        line += c == '\n' ? ' ' : c;
    }
    return line;
}

// The line a client says, or nothing for the steps that are not lines.
std::string LineOf(Action action, relay::ClientId client, Input& input, const RouterModel& model) {
    switch (action) {
    case Action::Hello:
        return input.Byte() % 2 == 0 ? "HELLO KERNEL" : "HELLO DEVICE d" + std::to_string(client);
    case Action::Map:
        return "MAP " + Address(input);
    case Action::Read:
        return "READ " + Address(input);
    case Action::Answer: {
        const auto tag = Tag(input, model);
        return "ANSWER " + std::to_string(tag) + " " + std::to_string(input.Byte());
    }
    case Action::Write: {
        const auto address = Address(input);
        return "WRITE " + address + " " + std::to_string(input.Byte());
    }
    case Action::Interrupt:
        return "IRQ " + std::to_string(input.Byte());
    case Action::StartOrStop:
        return input.Byte() % 2 == 0 ? "START" : "STOP";
    default:
        return Garbage(input);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    RecordingOutbox outbox;
    relay::Router router(outbox, kMaxAddressesPerDevice);
    RouterModel model(kMaxAddressesPerDevice);
    relay::Clock::time_point now{};

    for (std::size_t step = 0; step < kMaxSteps && !input.IsEmpty(); ++step) {
        const auto action = static_cast<Action>(input.Byte() % static_cast<int>(Action::Count));
        const relay::ClientId client = 1 + input.Byte() % kClients;
        if (action == Action::PassTime) {
            now += input.Byte() * kTimeUnit;
            router.Expire(now);
            model.Expire(now, outbox.Take());
        } else if (action == Action::Join) {
            if (!model.IsJoined(client)) {
                router.Join(client);
                model.Join(client, outbox.Take());
            }
        } else if (!model.IsJoined(client)) {
            continue;
        } else if (action == Action::Leave) {
            router.Leave(client);
            model.Leave(client, outbox.Take());
        } else {
            const auto line = LineOf(action, client, input, model);
            router.Receive(client, line, now);
            model.Receive(client, line, now, outbox.Take());
        }
        // The server drops a closed client once its lines are out.
        for (const auto closed : std::exchange(outbox.Closed, {})) {
            router.Leave(closed);
            model.Leave(closed, outbox.Take());
        }
    }
    return 0;
}
