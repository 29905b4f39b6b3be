#pragma once
// Latency samples of register reads, gathered over one or more runs, and their median and 99th
// percentile (testkit/Percentiles.h).

#include "testkit/Percentiles.h"

#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

struct LatencyFigures {
    testing_support::LatencySummary Microseconds;
    std::size_t Count = 0;
};

class LatencySamples {
public:
    void Add(std::chrono::steady_clock::duration sample) {
        samples_.push_back(std::chrono::duration<double, std::micro>(sample).count());
    }
    std::size_t Count() const { return samples_.size(); }

    LatencyFigures Figures() const {
        return {testing_support::Summarize(samples_), samples_.size()};
    }

private:
    std::vector<double> samples_;
};

} // namespace bench
