#include "beat_score.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tastoro::rhythm {
namespace {

struct ScoreCase {
    std::string name;
    int beatMs;
    std::vector<std::int64_t> intervals;
    std::vector<std::int64_t> offsets;
    std::vector<std::int64_t> drift;
    double share;  // NaN: none
    double meanAbs;
    std::int64_t endDrift;
};

class ScoreTable : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTable, OffsetsDriftAndShares)
{
    const ScoreCase& c = GetParam();
    const BeatScore score = scoreAgainstBeat(c.intervals, c.beatMs);
    EXPECT_EQ(score.offsetsMs, c.offsets);
    EXPECT_EQ(score.driftMs, c.drift);
    if (std::isnan(c.share)) {
        EXPECT_TRUE(std::isnan(score.onBeatShare));
        EXPECT_TRUE(std::isnan(score.meanAbsOffsetMs));
    } else {
        EXPECT_DOUBLE_EQ(score.onBeatShare, c.share);
        EXPECT_DOUBLE_EQ(score.meanAbsOffsetMs, c.meanAbs);
    }
    EXPECT_EQ(score.endDriftMs, c.endDrift);
}

INSTANTIATE_TEST_SUITE_P(
    Trials, ScoreTable,
    ::testing::Values(
        ScoreCase{"OnTheBeat", 200, {200, 200, 200, 200}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1.0, 0.0, 0},
        // 190 is exactly 5 % early: inside the band, yet the drift grows.
        ScoreCase{
            "SteadilyEarly", 200, {190, 190, 190, 190}, {-10, -10, -10, -10}, {-10, -20, -30, -40}, 1.0, 10.0, -40},
        // 230 is 15 % late: outside; 220 sits on the band's edge and counts.
        ScoreCase{"SteadilyLateGrowingDrift",
                  200,
                  {230, 230, 220, 230},
                  {30, 30, 20, 30},
                  {30, 60, 80, 110},
                  0.25,
                  27.5,
                  110},
        ScoreCase{"OneLongPause", 250, {250, 250, 2250, 250}, {0, 0, 2000, 0}, {0, 0, 2000, 2000}, 0.75, 500.0, 2000},
        ScoreCase{"TwoCharacters", 300, {270}, {-30}, {-30}, 1.0, 30.0, -30},
        ScoreCase{"NoIntervals", 300, {}, {}, {}, NAN, NAN, 0}),
    [](const auto& info) { return info.param.name; });

struct DueCase {
    std::string name;
    std::int64_t elapsed;
    int beat;
    int length;
    int due;
};

class DueTable : public ::testing::TestWithParam<DueCase> {};

TEST_P(DueTable, OneCharacterPerBeat)
{
    const DueCase& c = GetParam();
    EXPECT_EQ(dueCharacter(c.elapsed, c.beat, c.length), c.due);
}

INSTANTIATE_TEST_SUITE_P(Times, DueTable,
                         ::testing::Values(DueCase{"AtTheFirstKeystroke", 0, 200, 10, 1},
                                           DueCase{"JustBeforeTheBeat", 199, 200, 10, 1},
                                           DueCase{"OnTheBeat", 200, 200, 10, 2}, DueCase{"ThirdBeat", 650, 200, 10, 4},
                                           DueCase{"PastTheLineEnd", 100000, 200, 10, 10},
                                           DueCase{"ClockBehindTheFirstKey", -5, 200, 10, 1},
                                           DueCase{"EmptyLine", 400, 200, 0, 0}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tastoro::rhythm
