// One typing trial: a copy of the reference line, the position of the next
// expected character, and the intervals between accepted characters.
//
// The three steps follow the typing box's key events: keyDown starts a trial,
// keyPress accepts or refuses a character, keyUp ends a complete trial with
// its statistics. Times are readings of a monotonic clock in whole
// milliseconds, passed in by the caller, so an interval never depends on the
// time of day.
#pragma once

#include "trial_results.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tastoro {

using ClockMs = std::int64_t;

struct TypingTrial {
    std::vector<double> Intervals;   // seconds, three decimals; n - 1 of them
    std::vector<double> Deviations;  // filled when the trial ends
    std::vector<std::int64_t> IntervalMs;  // the same intervals in whole milliseconds, for keeping
    std::uint8_t Active = 0;
    std::u32string RefText;
    std::int32_t RefLength = 0;
    std::int32_t NextPos = 0;  // counted from 1; RefLength + 1 once complete
    ClockMs LastTime = 0;
    std::uint16_t DecHour = 0, DecMin = 0, DecSec = 0, DecMSec = 0;
    double MeanTime = 0;
    double TotalTime = 0;
    double MeanDev = 0;
    double AbsDevSum = 0;
};

enum class KeyOutcome {
    Ignored,   // no trial runs: the character passes unchecked
    Refused,   // the character must not reach the typing box
    Accepted,  // the character was the next one and has been timed
};

// Starts a trial on `referenceLine` unless one is active. Returns whether one
// was started. A line shorter than 2 characters has no interval to measure:
// its trial refuses every character and ends at the next key-up, so the
// next key-down reads the reference line afresh.
bool keyDown(TypingTrial& trial, std::u32string_view referenceLine);

// `now` is read at the moment of the character event.
KeyOutcome keyPress(TypingTrial& trial, char32_t character, ClockMs now, std::string_view separator);

// Ends a complete trial and computes its statistics; nothing happens (and
// nothing is returned) before the last character has been accepted, or when
// no trial is active. A trial on a line shorter than 2 characters ends here
// without statistics.
std::optional<TrialResults> keyUp(TypingTrial& trial, std::string_view separator);

// Abandons a running trial (the clear command, a new reference line); it
// gives no figures, and nothing else changes.
void abandon(TypingTrial& trial);

}  // namespace tastoro
