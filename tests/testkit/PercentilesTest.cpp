#include "testkit/Percentiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RankCase {
    const char* Name;
    int Count;
    double Median;
    double P99;
};

class NearestRank : public ::testing::TestWithParam<RankCase> {};

// Of the values Count..1, given in descending order, the median is the ceil(n/2)-th smallest
// and the 99th percentile the ceil(0.99 n)-th smallest: each is a sample, never between two.
TEST_P(NearestRank, PicksTheSampleAtTheRoundedUpRank) {
    const RankCase& c = GetParam();
    std::vector<double> sample;
    for (int value = c.Count; value >= 1; --value) {
        sample.push_back(value);
    }
    const testing_support::LatencySummary summary = testing_support::Summarize(sample);
    EXPECT_EQ(summary.Median, c.Median);
    EXPECT_EQ(summary.P99, c.P99);
}

INSTANTIATE_TEST_SUITE_P(Counts, NearestRank,
                         ::testing::Values(RankCase{"One", 1, 1, 1},
                                           RankCase{"TwoTakesTheLowerMiddle", 2, 1, 2},
                                           RankCase{"Five", 5, 3, 5},
                                           RankCase{"HundredLeavesOutTheLargest", 100, 50, 99},
                                           RankCase{"HundredAndOne", 101, 51, 100},
                                           RankCase{"Thousand", 1000, 500, 990}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Summarize, GivesZerosForAnEmptySample) {
    const testing_support::LatencySummary summary = testing_support::Summarize({});
    EXPECT_EQ(summary.Median, 0);
    EXPECT_EQ(summary.P99, 0);
}

} // namespace
