/*
 * Lays the 365 days ending today out as shaded cells, walking the sorted day map alongside the
 * calendar so that no day needs its own lookup.
 */
#include "year_grid.h"

namespace tastoro {

int shadeOf(const DayPractice& practice, int goalMinutes)
{
    if (practice.trials <= 0)
        return 0;
    const std::int64_t goalMs = std::int64_t{goalMinutes > 0 ? goalMinutes : UnsetGoalShadeMinutes} * 60'000;
    // With a goal of 15 minutes the limits are 7:30, 15:00 and 30:00, each belonging to the higher
    // shade.
    if (practice.typingMs * 2 < goalMs)
        return 1;
    if (practice.typingMs < goalMs)
        return 2;
    if (practice.typingMs < 2 * goalMs)
        return 3;
    return 4;
}

YearGrid yearGrid(const PracticeDays& days, std::int64_t today, int goalMinutes)
{
    const std::int64_t first = today - (GridDays - 1);
    const std::int64_t firstMonday = first - weekdayFromMonday(first);
    YearGrid grid;
    // The span is 364 days plus 0 to 6 back to Monday, so this comes to 53 whatever the weekday.
    grid.columns = static_cast<int>((today - firstMonday) / 7 + 1);
    grid.days.reserve(GridDays);
    auto practised = days.lower_bound(first);
    for (std::int64_t day = first; day <= today; ++day) {
        GridDay cell;
        cell.day = day;
        if (practised != days.end() && practised->first == day)
            cell.practice = (practised++)->second;
        cell.shade = shadeOf(cell.practice, goalMinutes);
        cell.column = static_cast<int>((day - firstMonday) / 7);
        cell.row = weekdayFromMonday(day);
        grid.days.push_back(cell);
    }
    return grid;
}

}  // namespace tastoro
