// One typing trial: a copy of the reference line, the position of the next
// expected character, and the intervals between accepted characters.
//
// The three steps follow the typing box's key events: keyDown starts a trial,
// keyPress accepts or refuses a character, keyUp ends a complete trial with
// its statistics. Each keystroke comes with two readings in whole
// milliseconds, passed in by the caller: the monotonic clock when the
// character was handled, and the input system's own time stamp of its key
// event, if it has one. Neither depends on the time of day.
#pragma once

#include "keystroke_journal.h"
#include "trial_results.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tastoro {

using ClockMs = std::int64_t;

// The time readings of one keystroke. `event` is the moment the key was
// struck as the input system counts it (on X11 the server's 32-bit
// millisecond time, which wraps every 49.7 days); empty when the event
// carries no time stamp.
struct KeyTime {
    ClockMs processed = 0;
    std::optional<std::uint32_t> event;
    // The physical key (its native scan code), which matches a press to its
    // release; 0 when unknown, as for an input-method commit.
    std::uint32_t key = 0;
};

// A key whose character was accepted and that has not come up yet.
struct HeldKey {
    std::uint32_t key = 0;
    std::int32_t index = 0;  // of its character in the line
    KeyTime down;
};

struct TypingTrial {
    std::vector<double> Intervals;         // seconds, each IntervalMs / 1000; n - 1 of them
    std::vector<double> Deviations;        // filled when the trial ends
    std::vector<std::int64_t> IntervalMs;  // the same intervals in whole milliseconds, for keeping
    bool Active = false;
    std::u32string RefText;
    std::int32_t RefLength = 0;
    std::int32_t NextPos = 0;                    // counted from 1; RefLength + 1 once complete
    ClockMs LastTime = 0;                        // processing clock at the latest acceptance
    std::optional<std::uint32_t> LastEventTime;  // its event time stamp, if it had one
    double MeanTime = 0;
    double TotalTime = 0;
    double MeanDev = 0;
    double AbsDevSum = 0;
    KeystrokeJournal Journal;  // one key per character of the line
    std::vector<HeldKey> HeldKeys;
    std::int64_t ElapsedMs = 0;  // from the first accepted character to the latest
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

// `time` holds the readings of the keystroke that produced the character.
KeyOutcome keyPress(TypingTrial& trial, char32_t character, KeyTime time);

// Notes in the journal that a key came up, for its hold time; `time.key`
// names it. Nothing else changes: the trial ends at keyUp.
void keyRelease(TypingTrial& trial, KeyTime time);

// Ends a complete trial: its statistics, written with `separator`, and the
// trial as the history keeps it (all but the finish time). Nothing happens
// (and nothing is returned) before the last character has been accepted, or
// when no trial is active. A trial on a line shorter than 2 characters ends
// here without statistics.
std::optional<TrialResults> keyUp(TypingTrial& trial, std::string_view separator);

// Abandons a running trial (the clear command, a new reference line); it
// gives no figures, and nothing else changes.
void abandon(TypingTrial& trial);

}  // namespace tastoro
