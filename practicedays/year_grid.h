// The last year of days as a grid: one column a week, Monday at the top,
// the current week's column last and cut off after today, each day shaded
// by how long was typed on it against the daily goal.
#pragma once

#include "practice_days.h"

#include <cstdint>
#include <vector>

namespace tastoro {

// A year back from today, today included.
constexpr int GridDays = 365;
// Shades 0 (nothing) to 4; without a goal, shaded as against 15 minutes.
constexpr int GridShades = 5;
constexpr int UnsetGoalShadeMinutes = 15;

struct GridDay {
    std::int64_t day = 0;  // local day number
    DayPractice practice;
    int shade = 0;
    int column = 0;  // week, 0 the oldest
    int row = 0;     // 0 Monday to 6 Sunday
};

struct YearGrid {
    int columns = 0;
    std::vector<GridDay> days;  // oldest first, one per day
};

// 0: no trial; 1: under half the goal; 2: under the goal; 3: the goal
// reached; 4: twice the goal or more. `goalMinutes` 0: no goal.
int shadeOf(const DayPractice& practice, int goalMinutes);

YearGrid yearGrid(const PracticeDays& days, std::int64_t today, int goalMinutes);

}  // namespace tastoro
