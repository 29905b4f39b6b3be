#pragma once
// What the relay still has to send to one client, in order, as the bytes of its lines.
//
// Interrupts are merged as an interrupt controller does: while the client is not keeping up
// (the last send left bytes behind), an IRQ for a vector whose line still waits here adds
// nothing. Distinct vectors keep their order, and a vector whose line has gone out is sent
// again. A client that keeps up gets every interrupt, one for one.

#include "wire/WireProtocol.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace relay {

class OutputQueue {
public:
    void Append(const wire::Message& message);
    void AppendInterrupt(std::uint32_t vector);

    std::string_view Bytes() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }
    bool IsEmpty() const { return bytes_.empty(); }
    // Drops the first count bytes, which the client's socket took; what it did not take
    // means the client is behind.
    void Consume(std::size_t count);
    bool IsBehind() const { return behind_; }

private:
    struct InterruptLine {
        std::uint64_t End; // where the line ends, counted from the first byte ever queued
        std::uint32_t Vector;
    };

    std::string bytes_;
    std::uint64_t consumed_ = 0;
    bool behind_ = false;
    std::deque<InterruptLine> interrupts_;
    std::array<std::uint32_t, wire::kMaxVector + 1> waiting_{}; // IRQ lines queued per vector
};

} // namespace relay
