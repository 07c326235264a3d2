// A trial rebuilt from its line and millisecond intervals gives exactly the
// texts the typed trial gave.
#include "replay.h"
#include "trial_driver.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace tastoro {
namespace {

using testing_support::TrialDriver;

// Types each line through TrialDriver, then feeds the intervals that trial kept to replayTrial and
// replayFigures and compares the outcomes. The typed trial is the reference, so no expected
// figures are written down here. Further tests cover a trial with a refused character and inputs
// for which both replay functions must return nothing.
struct ReplayCase {
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    std::u32string line;
    // One entry per gap between characters, so one fewer than the line has: "xyz" takes two.
    // TrialDriver::type reads them with at(), which throws if there are too few.
    std::vector<ClockMs> intervalsMs;
    std::string separator;
};

// The intervals of roundedMean add up to 1250 ms over 8 gaps, a mean of 156.25 ms that has to be
// rounded at four decimals of a second. The 86'400'000 in the last case is the longest interval
// replay takes; one millisecond more is among the refused inputs below.
const ReplayCase Cases[] = {
    {"xyz", U"xyz", {250, 375}, "."},
    {"comma", U"xyz", {250, 375}, ","},
    {"roundedMean", U"abcdefghi", {150, 160, 155, 157, 153, 158, 152, 165}, "."},
    {"extendedPrecisionSpeed", U"ab", {1024}, "."},
    {"totalTimeZero", U"abc", {0, 0}, "."},
    {"meanIntervalZero",
     U"abcdefghijklmnopqrstuv",
     {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     ","},
    {"longIntervals", U"xyz", {3'723'456, 59'999}, ","},
    {"repeatedAndWideCharacters", U"аа 😀\"=,", {1, 999, 120, 7, 86'400'000, 33}, "."},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const ReplayCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReplayTest : public testing::TestWithParam<ReplayCase> {};

TEST_P(ReplayTest, GivesTheTextsOfTheTypedTrial)
{
    const ReplayCase& c = GetParam();
    TrialDriver driver;
    driver.separator = c.separator;
    const std::optional<TrialResults> typed = driver.type(c.line, c.intervalsMs);
    ASSERT_TRUE(typed);
    // Makes sure the trial kept the very milliseconds it was given; otherwise the comparisons
    // below would be about some other trial.
    ASSERT_EQ(driver.trial.IntervalMs, c.intervalsMs);

    // A separate trial, so nothing left over from typing can make the results agree.
    TypingTrial replayed;
    const std::optional<TrialResults> again = replayTrial(replayed, c.line, driver.trial.IntervalMs, c.separator);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->speed, typed->speed);
    EXPECT_EQ(again->length, typed->length);
    EXPECT_EQ(again->totalTime, typed->totalTime);
    EXPECT_EQ(again->meanInterval, typed->meanInterval);
    EXPECT_EQ(again->meanDeviation, typed->meanDeviation);
    EXPECT_EQ(again->arrhythmia, typed->arrhythmia);
    EXPECT_EQ(again->table, typed->table);
    EXPECT_EQ(again->failureMessage, typed->failureMessage);
    // Compared without a tolerance: both trials must reach the same doubles, not merely texts that
    // round alike.
    EXPECT_EQ(replayed.Intervals, driver.trial.Intervals);
    EXPECT_EQ(replayed.Deviations, driver.trial.Deviations);
    EXPECT_EQ(replayed.MeanTime, driver.trial.MeanTime);
    EXPECT_EQ(replayed.MeanDev, driver.trial.MeanDev);

    // The figures alone, worked out without their texts, are the same numbers.
    const std::optional<TrialFigures> figures = replayFigures(c.line, driver.trial.IntervalMs);
    ASSERT_TRUE(figures);
    // Must hold before the lines below dereference the figures.
    ASSERT_TRUE(typed->record.figures);
    EXPECT_EQ(figures->length, typed->record.figures->length);
    // A figure that could not be worked out is NaN in both.
    const auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
    // EXPECT_EQ would fail on two NaNs, which never compare equal; EXPECT_PRED2 applies the rule
    // above and still prints both values on failure.
    EXPECT_PRED2(same, figures->speedCpm, typed->record.figures->speedCpm);
    EXPECT_PRED2(same, figures->meanIntervalS, typed->record.figures->meanIntervalS);
    EXPECT_PRED2(same, figures->meanDeviationS, typed->record.figures->meanDeviationS);
    EXPECT_PRED2(same, figures->arrhythmiaPct, typed->record.figures->arrhythmiaPct);
    EXPECT_EQ(figures->end, typed->record.figures->end);
}

INSTANTIATE_TEST_SUITE_P(Trials, ReplayTest, testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Replay, CountsTheTimeOfWrongAttemptsAsTheTypedTrialDid)
{
    TrialDriver driver;
    driver.down(U"abc");
    driver.press(U'a');
    driver.up();
    driver.press(U'x', 300);  // refused, but its time counts in the next interval
    driver.press(U'b', 200);
    driver.up();
    driver.press(U'c', 100);
    const std::optional<TrialResults> typed = driver.up();
    ASSERT_TRUE(typed);
    // From a to b is 300 + 200 = 500 ms, as the refused x does not restart the clock; from b to c
    // is 100 ms. Replay sees only these sums and knows nothing of the x.
    ASSERT_EQ(driver.trial.IntervalMs, (std::vector<std::int64_t>{500, 100}));

    TypingTrial replayed;
    const std::optional<TrialResults> again = replayTrial(replayed, U"abc", driver.trial.IntervalMs, ".");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->table, typed->table);
    EXPECT_EQ(again->speed, typed->speed);
}

struct BadInput {
    const char* name;
    std::u32string line;
    std::vector<std::int64_t> intervalsMs;
};

class ReplayRefusesTest : public testing::TestWithParam<BadInput> {};

TEST_P(ReplayRefusesTest, GivesNothing)
{
    TypingTrial trial;
    // Both entry points must refuse the same inputs, so each is checked on every case.
    EXPECT_FALSE(replayTrial(trial, GetParam().line, GetParam().intervalsMs, "."));
    EXPECT_FALSE(replayFigures(GetParam().line, GetParam().intervalsMs));
}

// For "oneCharacter" the empty list does match its zero gaps, so it is the line's length that gets
// it refused.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ReplayRefusesTest,
    testing::Values(BadInput{"empty", U"", {}}, BadInput{"oneCharacter", U"a", {}},
                    BadInput{"tooFewIntervals", U"abc", {100}}, BadInput{"tooManyIntervals", U"ab", {100, 100}},
                    BadInput{"negativeInterval", U"ab", {-5}}, BadInput{"longerThanADay", U"abc", {100, 86'400'001}},
                    // Hand-edited: summed as they were, these would overflow.
                    BadInput{"largestIntegers", U"abc", {9'223'372'036'854'775'807, 9'223'372'036'854'775'807}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tastoro
