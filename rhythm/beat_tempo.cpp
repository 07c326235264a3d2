/*
 * Chooses a starting beat and adapts it between trials: the caller keeps the AdaptiveTempo made by
 * startTempo and passes it to afterTrial, which changes it in place.
 */
#include "beat_tempo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tastoro::rhythm {

int clampBeatMs(std::int64_t beatMs)
{
    return static_cast<int>(std::clamp<std::int64_t>(beatMs, MinBeatMs, MaxBeatMs));
}

int defaultBeatMs(double medianMs, std::int64_t cleanIntervals)
{
    if (cleanIntervals < EnoughCleanIntervals || !std::isfinite(medianMs) || medianMs <= 0)
        return NewTypistBeatMs;
    const double rounded = std::round(medianMs / DefaultRoundingMs) * DefaultRoundingMs;
    // The cap keeps a huge median within what the integer cast can hold.
    return clampBeatMs(static_cast<std::int64_t>(std::min(rounded, 1e9)));
}

double beatCpm(int beatMs)
{
    return beatMs > 0 ? 60000.0 / beatMs : NAN;
}

AdaptiveTempo startTempo(int beatMs, std::int64_t day)
{
    const int beat = clampBeatMs(beatMs);
    return {beat, beat, day, 0};
}

namespace {

// A step of 5 % in whole milliseconds, rounded half up; at 60 ms and above
// a step is always at least 3 ms, so it never rounds away.
int stepped(int beatMs, int pct)
{
    return static_cast<int>((static_cast<std::int64_t>(beatMs) * (100 + pct) + 50) / 100);
}

}  // namespace

TempoChange afterTrial(AdaptiveTempo& tempo, const BeatScore& score, std::int64_t day)
{
    // This runs before the NaN check, so even a trial without intervals opens the new day; slow
    // trials of the old day are forgotten.
    if (day != tempo.day)
        tempo = startTempo(tempo.beatMs, day);
    if (std::isnan(score.onBeatShare))
        return TempoChange::Unchanged;
    // The share alone is not enough: at 300 ms, forty intervals of 310 are all on the beat but end
    // 400 ms late, so the tempo holds.
    if (score.onBeatShare >= FasterAtShare && std::llabs(score.endDriftMs) < tempo.beatMs) {
        tempo.slowTrials = 0;
        const int faster = clampBeatMs(stepped(tempo.beatMs, -TempoStepPct));
        const bool changed = faster != tempo.beatMs;
        tempo.beatMs = faster;
        return changed ? TempoChange::Faster : TempoChange::Unchanged;
    }
    if (score.onBeatShare >= SlowerBelowShare) {
        tempo.slowTrials = 0;
        return TempoChange::Unchanged;
    }
    if (++tempo.slowTrials < SlowTrialsInARow)
        return TempoChange::Unchanged;
    tempo.slowTrials = 0;
    // With a floor of 300, a beat of 299 would step to 314 and is cut to 300. The inner max stops
    // a floor below the current beat from turning a slower step into a faster one.
    const int slower
        = std::min(clampBeatMs(stepped(tempo.beatMs, TempoStepPct)), std::max(tempo.dayFloorMs, tempo.beatMs));
    const bool changed = slower != tempo.beatMs;
    tempo.beatMs = slower;
    return changed ? TempoChange::Slower : TempoChange::Unchanged;
}

}  // namespace tastoro::rhythm
