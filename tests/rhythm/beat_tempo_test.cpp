#include "beat_tempo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tastoro::rhythm {
namespace {

struct DefaultCase {
    std::string name;
    double median;
    std::int64_t clean;
    int beat;
};

class DefaultTable : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultTable, FromTheHistory)
{
    const DefaultCase& c = GetParam();
    EXPECT_EQ(defaultBeatMs(c.median, c.clean), c.beat);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, DefaultTable,
    ::testing::Values(DefaultCase{"RoundedDown", 212.4, 500, 210}, DefaultCase{"RoundedUpAtHalf", 212.5, 500, 215},
                      DefaultCase{"ExactlyEnough", 180, 50, 180}, DefaultCase{"NewTypist", 180, 49, 300},
                      DefaultCase{"NoMedian", NAN, 1000, 300}, DefaultCase{"FasterThanTheRange", 31, 1000, 60},
                      DefaultCase{"SlowerThanTheRange", 1800, 1000, 1000}),
    [](const auto& info) { return info.param.name; });

TEST(HandSetTempo, ClampedToTheRange)
{
    EXPECT_EQ(clampBeatMs(59), 60);
    EXPECT_EQ(clampBeatMs(60), 60);
    EXPECT_EQ(clampBeatMs(1000), 1000);
    EXPECT_EQ(clampBeatMs(1001), 1000);
    EXPECT_EQ(clampBeatMs(-5), 60);
    EXPECT_EQ(clampBeatMs(INT64_MAX), 1000);
    EXPECT_DOUBLE_EQ(beatCpm(200), 300.0);
}

BeatScore outcome(double share, std::int64_t endDrift)
{
    BeatScore score;
    score.onBeatShare = share;
    score.endDriftMs = endDrift;
    return score;
}

struct Step {
    double share;
    std::int64_t endDrift;
    std::int64_t day;
    TempoChange change;
    int beatAfter;
};

struct RuleCase {
    std::string name;
    int start;
    std::vector<Step> steps;
};

class RuleTable : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleTable, TrialByTrial)
{
    const RuleCase& c = GetParam();
    AdaptiveTempo tempo = startTempo(c.start, 1);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        EXPECT_EQ(afterTrial(tempo, outcome(step.share, step.endDrift), step.day), step.change) << "trial " << i;
        EXPECT_EQ(tempo.beatMs, step.beatAfter) << "trial " << i;
    }
}

constexpr auto F = TempoChange::Faster;
constexpr auto U = TempoChange::Unchanged;
constexpr auto S = TempoChange::Slower;

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RuleTable,
    ::testing::Values(
        RuleCase{"Faster", 200, {{0.80, 0, 1, F, 190}, {0.95, -150, 1, F, 181}}},
        RuleCase{"DriftOfOneBeatKeepsIt", 200, {{1.0, 200, 1, U, 200}, {1.0, -200, 1, U, 200}}},
        RuleCase{"BetweenTheBars", 200, {{0.79, 0, 1, U, 200}, {0.60, 0, 1, U, 200}, {0.60, 0, 1, U, 200}}},
        RuleCase{"OneBadTrialIsNotEnough", 200, {{0.2, 0, 1, U, 200}}},
        RuleCase{"TwoBadInARowSlower",
                 300,
                 {{1.0, 0, 1, F, 285}, {0.5, 0, 1, U, 285}, {0.59, 0, 1, S, 299}, {0.5, 0, 1, U, 299}}},
        RuleCase{"ARunBrokenByAnAverageTrial",
                 300,
                 {{1.0, 0, 1, F, 285}, {0.5, 0, 1, U, 285}, {0.7, 0, 1, U, 285}, {0.5, 0, 1, U, 285}}},
        RuleCase{"NeverSlowerThanTheDayBegan",
                 300,
                 {{1.0, 0, 1, F, 285},
                  {0.1, 0, 1, U, 285},
                  {0.1, 0, 1, S, 299},
                  {0.1, 0, 1, U, 299},
                  {0.1, 0, 1, S, 300},
                  {0.1, 0, 1, U, 300},
                  {0.1, 0, 1, U, 300}}},
        RuleCase{"ANewDayResetsTheFloor",
                 300,
                 {{1.0, 0, 1, F, 285}, {0.1, 0, 2, U, 285}, {0.1, 0, 2, U, 285}, {0.1, 0, 2, U, 285}}},
        RuleCase{"NoFasterThanTheRange", 62, {{1.0, 0, 1, F, 60}, {1.0, 0, 1, U, 60}}},
        RuleCase{"NoIntervalsNoChange", 200, {{NAN, 0, 1, U, 200}}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tastoro::rhythm
