#pragma once
// Latency samples of register reads and their median and 99th percentile.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

struct LatencyFigures {
    double MedianMicroseconds = 0;
    double P99Microseconds = 0;
    std::size_t Count = 0;
};

class LatencySamples {
public:
    void Add(std::chrono::steady_clock::duration sample) {
        samples_.push_back(std::chrono::duration<double, std::micro>(sample).count());
    }
    std::size_t Count() const { return samples_.size(); }

    LatencyFigures Figures() const {
        if (samples_.empty()) {
            return {};
        }
        std::vector<double> sorted = samples_;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t p99 = (sorted.size() * 99 + 99) / 100 - 1;
        return {sorted[sorted.size() / 2], sorted[std::min(p99, sorted.size() - 1)], sorted.size()};
    }

private:
    std::vector<double> samples_;
};

} // namespace bench
