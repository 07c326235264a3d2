// The beat's tempo: where it starts (the typist's own median clean interval)
// and how it follows the typist when it adapts. Whole milliseconds per
// keystroke throughout; the day is a number the caller counts (local days),
// so the rule is tested without a clock.
#pragma once

#include "beat_score.h"

#include <cstdint>

namespace tastoro::rhythm {

inline constexpr int MinBeatMs = 60;
inline constexpr int MaxBeatMs = 1000;
// A typist with too little history starts here.
inline constexpr int NewTypistBeatMs = 300;
inline constexpr std::int64_t EnoughCleanIntervals = 50;
// The default tempo is the median rounded to this.
inline constexpr int DefaultRoundingMs = 5;
// The adaptive rule.
inline constexpr double FasterAtShare = 0.80;  // at least this share on the beat...
inline constexpr double SlowerBelowShare = 0.60;
inline constexpr int SlowTrialsInARow = 2;
inline constexpr int TempoStepPct = 5;

// Any tempo brought into the range the typist may set.
int clampBeatMs(std::int64_t beatMs);

// From the typist's median clean interval over the last 30 days and how many
// clean intervals it counts.
int defaultBeatMs(double medianMs, std::int64_t cleanIntervals);

// Characters per minute at a tempo.
double beatCpm(int beatMs);

// The adaptive tempo between trials.
struct AdaptiveTempo {
    int beatMs = NewTypistBeatMs;
    // The tempo the day began with: the beat never gets slower than it.
    int dayFloorMs = NewTypistBeatMs;
    std::int64_t day = 0;
    int slowTrials = 0;  // in a row, this day
};

enum class TempoChange { Faster, Unchanged, Slower };

// A tempo taken up on `day`.
AdaptiveTempo startTempo(int beatMs, std::int64_t day);

// After a trial typed to the beat on `day`: at least 80 % on the beat and a
// drift at the end under one beat make it 5 % faster; a second trial in a
// row under 60 % makes it 5 % slower, but no slower than the day began.
TempoChange afterTrial(AdaptiveTempo& tempo, const BeatScore& score, std::int64_t day);

}  // namespace tastoro::rhythm
