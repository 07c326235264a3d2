/*
 * Measures a trial's intervals against a fixed beat in one pass, and tells which character of a
 * line the beat has reached.
 */
#include "beat_score.h"

#include <algorithm>
#include <cstdlib>

namespace tastoro::rhythm {

bool onBeat(std::int64_t intervalMs, int beatMs)
{
    // In whole numbers, so an interval exactly at the band's edge counts
    // whatever the tempo.
    return std::llabs(intervalMs - beatMs) * 100 <= static_cast<std::int64_t>(beatMs) * OnBeatTolerancePct;
}

BeatScore scoreAgainstBeat(std::span<const std::int64_t> intervalsMs, int beatMs)
{
    BeatScore score;
    score.offsetsMs.reserve(intervalsMs.size());
    score.driftMs.reserve(intervalsMs.size());
    std::int64_t drift = 0;
    std::int64_t onBeatCount = 0;
    std::int64_t absSum = 0;
    for (const std::int64_t interval : intervalsMs) {
        const std::int64_t offset = interval - beatMs;
        // Drift lets opposite offsets cancel while absSum does not: at 300 ms, intervals of 320
        // and 280 leave a drift of 0 but a mean offset of 20.
        drift += offset;
        score.offsetsMs.push_back(offset);
        score.driftMs.push_back(drift);
        absSum += std::llabs(offset);
        onBeatCount += onBeat(interval, beatMs) ? 1 : 0;
    }
    // Skipping this when empty avoids dividing by zero, and the NaN left in onBeatShare is what
    // afterTrial checks for.
    if (!intervalsMs.empty()) {
        const auto count = static_cast<double>(intervalsMs.size());
        score.onBeatShare = static_cast<double>(onBeatCount) / count;
        score.meanAbsOffsetMs = static_cast<double>(absSum) / count;
        score.endDriftMs = drift;
    }
    return score;
}

int dueCharacter(std::int64_t elapsedMs, int beatMs, int lineLength)
{
    if (lineLength <= 0)
        return 0;
    if (elapsedMs < 0 || beatMs <= 0)
        return 1;
    // The first character is due at 0 ms, hence the 1: at 300 ms per beat, 299 gives 1 and 300
    // gives 2.
    const std::int64_t due = 1 + elapsedMs / beatMs;
    return static_cast<int>(std::min<std::int64_t>(due, lineLength));
}

}  // namespace tastoro::rhythm
