// How much was typed on each local day, and the streaks of days practised.
//
// Time of typing is time within trials: a trial's total time, the sum of
// its intervals (the wait before its first key is not typing). A trial
// counts to the local day it ended on, so one typed across midnight counts
// to the new day, whole.
//
// A day counts toward a streak when any trial ended on it, however short:
// the streak answers "did I practise every day", and the daily goal is a
// separate question, which the calendar's shading answers. The current
// streak ends today or, while today has nothing yet, yesterday: the morning
// after a streak does not show it broken before the day has had its chance.
#pragma once

#include "civil_days.h"

#include <cstdint>
#include <map>
#include <span>

namespace tastoro {

struct TimedTrial {
    std::int64_t finishedUtcMs = 0;
    std::int64_t typingMs = 0;  // the sum of its intervals
};

struct DayPractice {
    std::int64_t typingMs = 0;
    int trials = 0;
};

// By local day number (civil_days.h).
using PracticeDays = std::map<std::int64_t, DayPractice>;

PracticeDays practiceDays(std::span<const TimedTrial> trials, const UtcOffsetAt& offsetAt);

struct Streaks {
    int current = 0;
    int longest = 0;
};

Streaks streaks(const PracticeDays& days, std::int64_t today);

// Whole minutes, rounded down: a goal of 15 minutes is reached at 15:00, not
// at 14:30.
std::int64_t wholeMinutes(std::int64_t ms);

// Today's running tally, kept by the window without reading the history:
// each finished trial adds its time to the day it ended on; a trial of
// another day than the one kept starts that day from zero.
struct DayTally {
    std::int64_t day = 0;
    std::int64_t typingMs = 0;
};

DayTally addToTally(DayTally kept, std::int64_t day, std::int64_t typingMs);
// The tally's time on `today`: none when it was kept for another day.
std::int64_t tallyOn(DayTally kept, std::int64_t today);

}  // namespace tastoro
