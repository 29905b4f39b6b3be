/*
 * Keeps a client's unsent bytes, and where each queued IRQ line ends, so that AppendInterrupt can
 * skip a vector whose line still waits while the client lags.
 */
#include "relay/OutputQueue.h"

namespace relay {

void OutputQueue::Append(const wire::Message& message) {
    wire::AppendLine(bytes_, message);
    if (message.Kind == wire::LineKind::Interrupt) {
        // Consume pops the line and lowers its vector's count only once consumed_ passes this End.
        interrupts_.push_back({.End = consumed_ + bytes_.size(), .Vector = message.Vector});
        ++waiting_[message.Vector];
    }
}

void OutputQueue::AppendInterrupt(std::uint32_t vector) {
    if (behind_ && waiting_[vector] > 0) {
        return;
    }
    Append({.Kind = wire::LineKind::Interrupt, .Vector = vector});
}

void OutputQueue::Consume(std::size_t count) {
    bytes_.erase(0, count);
    consumed_ += count;
    behind_ = !bytes_.empty();
    while (!interrupts_.empty() && interrupts_.front().End <= consumed_) {
        --waiting_[interrupts_.front().Vector];
        interrupts_.pop_front();
    }
}

} // namespace relay
