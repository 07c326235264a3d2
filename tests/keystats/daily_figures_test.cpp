// The figures of one pair and one key day by day, as the chart draws them:
// days in order whatever the order of the trials, pauses and refusals
// typed but out of the median, and a day marked drilled only by a drill
// line that holds the pair or key.
#include "daily_figures.h"
#include "kept_trials.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tastoro {
namespace {

using testing_support::journalled;

KeptTrial on(std::int32_t day, KeptTrial trial, bool drill = false)
{
    trial.day = day;
    trial.drill = drill;
    return trial;
}

TEST(DailyFigures, PairAndKeyDayByDay)
{
    const std::vector<KeptTrial> trials = {
        on(20002, journalled(U"abc", {100, 50})),
        on(20000, journalled(U"ab", {300})),
        on(20002, journalled(U"ab", {200})),
        on(20000, journalled(U"xab", {10, 500}, {{2, U'q'}})),  // "ab" refused: an error
        on(20001, journalled(U"ab", {4000}), true),             // a pause on a drill line
        on(20002, journalled(U"cb", {70})),
        on(20003, journalled(U"xyz", {80, 90}), true),  // a drill line without "ab"
    };
    const DailyFigures daily = computeDailyFigures(trials);

    const std::span<const DayFigures> ab = daily.pair(U'a', U'b');
    ASSERT_EQ(ab.size(), 3u);
    EXPECT_EQ(ab[0].day, 20000);
    EXPECT_EQ(ab[0].typed, 2);
    EXPECT_EQ(ab[0].clean, 1);
    EXPECT_DOUBLE_EQ(ab[0].medianMs, 300);
    EXPECT_FALSE(ab[0].drilled);
    EXPECT_EQ(ab[1].day, 20001);
    EXPECT_EQ(ab[1].typed, 1);
    EXPECT_EQ(ab[1].clean, 0);
    EXPECT_TRUE(std::isnan(ab[1].medianMs));
    EXPECT_TRUE(ab[1].drilled);
    EXPECT_EQ(ab[2].day, 20002);
    EXPECT_EQ(ab[2].typed, 2);
    EXPECT_DOUBLE_EQ(ab[2].medianMs, 150);
    EXPECT_FALSE(ab[2].drilled);

    // The key "b" is where "ab" and "cb" end.
    const std::span<const DayFigures> b = daily.key(U'b');
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[2].day, 20002);
    EXPECT_EQ(b[2].typed, 3);
    EXPECT_DOUBLE_EQ(b[2].medianMs, 100);

    const std::span<const DayFigures> z = daily.key(U'z');
    ASSERT_EQ(z.size(), 1u);
    EXPECT_TRUE(z[0].drilled);
    EXPECT_TRUE(daily.pair(U'b', U'a').empty());
    EXPECT_TRUE(daily.key(U'x').empty());
}

}  // namespace
}  // namespace tastoro
