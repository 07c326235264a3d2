// The days practised, read from the whole history on a connection of their
// own: each trial's finish time and the sum of its intervals, counted to
// the local days they ended on. The history service runs it beside the
// window.
#pragma once

#include "practice_days.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace tastoro {

struct PracticeDaysResult {
    PracticeDays days;
    std::int64_t today = 0;  // the local day at the time of reading
    Streaks streaks;
    // Rows left out: a time or intervals that cannot be read, or beyond
    // what a trial can hold.
    std::size_t damaged = 0;
};

// Null when the file could not be read.
std::shared_ptr<const PracticeDaysResult> readPracticeDays(const QString& path, std::int64_t nowUtcMs,
                                                           const UtcOffsetAt& offsetAt);

// The offset of this computer's time zone at each instant, daylight saving
// included.
UtcOffsetAt systemUtcOffset();

}  // namespace tastoro
