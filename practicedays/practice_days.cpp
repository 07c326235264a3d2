/*
 * Sums finished trials by the local day they ended on, reads streaks off those sums, and
 * separately carries a one-day tally that is passed and returned by value, so a caller has to
 * store what addToTally gives back.
 */
#include "practice_days.h"

#include <algorithm>

namespace tastoro {

PracticeDays practiceDays(std::span<const TimedTrial> trials, const UtcOffsetAt& offsetAt)
{
    PracticeDays days;
    for (const TimedTrial& trial : trials) {
        DayPractice& day = days[localDay(trial.finishedUtcMs, offsetAt)];
        day.typingMs += std::max<std::int64_t>(trial.typingMs, 0);
        ++day.trials;
    }
    return days;
}

Streaks streaks(const PracticeDays& days, std::int64_t today)
{
    Streaks result;
    int run = 0;
    std::int64_t previous = 0;
    for (const auto& [day, practice] : days) {
        if (day > today)
            break;  // a clock set back: days to come count for nothing yet
        // The map iterates in day order, so a run can be judged from the previous key alone: days
        // 5, 6 and 8 give runs of 1, 2 and 1, and a longest of 2.
        run = (run > 0 && day == previous + 1) ? run + 1 : 1;
        previous = day;
        result.longest = std::max(result.longest, run);
    }
    if (run > 0 && (previous == today || previous == today - 1))
        result.current = run;
    return result;
}

std::int64_t wholeMinutes(std::int64_t ms)
{
    return std::max<std::int64_t>(ms, 0) / 60'000;
}

DayTally addToTally(DayTally kept, std::int64_t day, std::int64_t typingMs)
{
    const std::int64_t added = std::max<std::int64_t>(typingMs, 0);
    if (kept.day != day)
        return {day, added};
    return {day, kept.typingMs + added};
}

std::int64_t tallyOn(DayTally kept, std::int64_t today)
{
    return kept.day == today ? kept.typingMs : 0;
}

}  // namespace tastoro
