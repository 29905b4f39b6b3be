#pragma once
// The median and 99th percentile of a latency sample, by one rule for every benchmark.
//
// The rule is the nearest rank: the p-th percentile of n values is the ceil(p/100 × n)-th
// smallest. It is always one of the samples, never an interpolation; the median of an even count
// is the lower of the middle two, and the 99th percentile of 100 samples is the second largest.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace testing_support {

// The index, in count values sorted ascending, of their percent-th percentile.
// count > 0 and 0 < percent <= 100.
constexpr std::size_t NearestRankIndex(std::size_t count, std::size_t percent) {
    return (count * percent + 99) / 100 - 1;
}

struct LatencySummary {
    double Median = 0;
    double P99 = 0;
};

// The sample's median and 99th percentile, in its own unit; zeros for an empty sample.
inline LatencySummary Summarize(std::vector<double> sample) {
    if (sample.empty()) {
        return {};
    }
    std::sort(sample.begin(), sample.end());
    return {sample[NearestRankIndex(sample.size(), 50)],
            sample[NearestRankIndex(sample.size(), 99)]};
}

} // namespace testing_support
