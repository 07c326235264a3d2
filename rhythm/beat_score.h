// A trial typed to a beat of T ms, scored keystroke by keystroke: each
// interval's offset from the beat and how far each keystroke has drifted
// from where an even typist at T would be since the first one.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace tastoro::rhythm {

// An interval is on the beat when it lies within this share of T either way.
inline constexpr int OnBeatTolerancePct = 10;

struct BeatScore {
    std::vector<std::int64_t> offsetsMs;  // interval - T, one per interval
    // t_i - t_1 - (i - 1) T for the second keystroke on: the running sum of
    // the offsets, one per interval.
    std::vector<std::int64_t> driftMs;
    double onBeatShare = NAN;      // of the intervals; NaN without any
    double meanAbsOffsetMs = NAN;  // NaN without any interval
    std::int64_t endDriftMs = 0;   // at the last keystroke; 0 without intervals
};

bool onBeat(std::int64_t intervalMs, int beatMs);
BeatScore scoreAgainstBeat(std::span<const std::int64_t> intervalsMs, int beatMs);

// The character (from 1) due on the beat `elapsedMs` after the first
// keystroke of a line of `lineLength` characters: one character per beat,
// never past the line's end.
int dueCharacter(std::int64_t elapsedMs, int beatMs, int lineLength);

}  // namespace tastoro::rhythm
