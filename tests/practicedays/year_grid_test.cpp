// The year's calendar: its weeks and the shades against the goal.
#include "year_grid.h"

#include <gtest/gtest.h>

namespace tastoro {
namespace {

struct ShadeCase {
    std::int64_t typingMs;
    int trials, goalMinutes, shade;
};

class Shades : public testing::TestWithParam<ShadeCase> {};

TEST_P(Shades, FollowTheGoal)
{
    const ShadeCase& c = GetParam();
    EXPECT_EQ(shadeOf({c.typingMs, c.trials}, c.goalMinutes), c.shade)
        << c.typingMs << " ms in " << c.trials << " trials against " << c.goalMinutes << " min";
}

INSTANTIATE_TEST_SUITE_P(Days, Shades,
                         testing::Values(ShadeCase{0, 0, 15, 0},
                                         ShadeCase{0, 1, 15, 1},  // a trial without time is still practice
                                         ShadeCase{449'999, 3, 15, 1}, ShadeCase{450'000, 3, 15, 2},
                                         ShadeCase{899'999, 3, 15, 2}, ShadeCase{900'000, 3, 15, 3},
                                         ShadeCase{1'799'999, 3, 15, 3}, ShadeCase{1'800'000, 3, 15, 4},
                                         ShadeCase{60'000, 1, 1, 3}, ShadeCase{120'000, 1, 1, 4},
                                         // No goal: as against 15 minutes.
                                         ShadeCase{900'000, 3, 0, 3}, ShadeCase{60'000, 1, 0, 1}));

std::int64_t day(int year, int month, int dayOfMonth)
{
    return dayNumber({year, month, dayOfMonth});
}

TEST(YearGrid, AYearOfWeeksEndingToday)
{
    const std::int64_t today = day(2026, 12, 16);  // a Wednesday
    PracticeDays days;
    days[today] = {60'000, 1};
    days[today - 364] = {900'000, 5};  // the first day shown
    days[today - 365] = {900'000, 5};  // a day too old
    days[today + 1] = {900'000, 5};    // after a clock set back
    const YearGrid grid = yearGrid(days, today, 15);

    ASSERT_EQ(grid.days.size(), static_cast<std::size_t>(GridDays));
    EXPECT_EQ(grid.days.front().day, day(2025, 12, 17));
    EXPECT_EQ(grid.days.front().row, 2);  // a Wednesday too
    EXPECT_EQ(grid.days.front().column, 0);
    EXPECT_EQ(grid.days.front().shade, 3);
    EXPECT_EQ(grid.days.back().day, today);
    EXPECT_EQ(grid.days.back().row, 2);
    EXPECT_EQ(grid.days.back().column, 52);
    EXPECT_EQ(grid.days.back().shade, 1);
    EXPECT_EQ(grid.columns, 53);
    int shaded = 0;
    for (std::size_t i = 0; i < grid.days.size(); ++i) {
        const GridDay& cell = grid.days[i];
        EXPECT_EQ(cell.day, grid.days.front().day + static_cast<std::int64_t>(i));
        EXPECT_EQ(cell.row, weekdayFromMonday(cell.day));
        shaded += cell.shade > 0 ? 1 : 0;
    }
    EXPECT_EQ(shaded, 2);
}

// 364 days back is the same weekday, so the oldest column holds that day
// and the rest of its week: 53 columns, whatever the weekday.
TEST(YearGrid, EveryWeekdayGivesFiftyThreeColumns)
{
    for (std::int64_t today = day(2026, 12, 14); today <= day(2026, 12, 20); ++today) {
        const YearGrid grid = yearGrid({}, today, 15);
        EXPECT_EQ(grid.columns, 53);
        EXPECT_EQ(grid.days.front().row, weekdayFromMonday(today));
        EXPECT_EQ(grid.days.back().column, 52);
        EXPECT_EQ(grid.days.front().column, 0);
    }
}

}  // namespace
}  // namespace tastoro
