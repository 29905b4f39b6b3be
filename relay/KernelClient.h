#pragma once
// The simulated kernel's side of the relay: a blocking client that connects as the kernel,
// starts and stops it, reads and writes device registers and takes the devices' interrupts.
//
// Each call waits for its answer (at most kAnswerTimeout; the relay itself ends a read that a
// device leaves unanswered after one second). Interrupts that arrive meanwhile are kept, oldest
// first, for WaitForInterrupt and TakeInterrupts; as at an interrupt controller, one of a vector
// that is already kept and not yet taken adds nothing. Every refusal and a lost connection raise
// KernelError; IsConnected tells the two apart.

#include "wire/LineSocket.h"
#include "wire/RelaySocketPath.h"

#include <bitset>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace relay {

class KernelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class KernelClient {
public:
    static constexpr std::chrono::milliseconds kAnswerTimeout{5000};

    // Connects as the kernel; throws KernelError when nothing listens or the relay refuses.
    explicit KernelClient(const std::string& socketPath = wire::RelaySocketPath());

    void Start();
    void Stop();
    std::uint8_t Read(wire::RegisterAddress address);
    void Write(wire::RegisterAddress address, std::uint8_t value);

    // The oldest interrupt not yet taken, waiting for one at most timeout. Both raise
    // KernelError when the connection is gone and no interrupt is left to take.
    std::optional<wire::InterruptVector> WaitForInterrupt(std::chrono::milliseconds timeout);
    // Every interrupt not yet taken, oldest first.
    std::vector<wire::InterruptVector> TakeInterrupts();

    bool IsConnected() const { return socket_.IsOpen(); }
    // The socket, for waiting on it together with other descriptors.
    int Fd() const { return socket_.Fd(); }

private:
    void Request(const wire::Message& request);
    wire::Message AwaitAnswer(wire::LineSocket::Clock::time_point deadline);
    bool NextLine(wire::Message& message, wire::LineSocket::Clock::time_point deadline);
    void Keep(wire::InterruptVector vector);
    [[noreturn]] void FailConnection();

    wire::LineSocket socket_;
    std::deque<wire::InterruptVector> interrupts_;
    std::bitset<wire::kMaxVector + 1> kept_;
    std::string reason_;
};

} // namespace relay
