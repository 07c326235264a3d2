/*
 * Scores pairs against the typist's own median, then sorts those that could be scored. NaN from
 * weaknessScore means a pair cannot be judged, and rankPairs leaves it out.
 */
#include "weakness.h"

#include <algorithm>
#include <cmath>

namespace tastoro {

double weaknessScore(const TimingFigures& pair, double typistMedianMs)
{
    if (pair.tooLittleData || !(typistMedianMs > 0) || std::isnan(pair.medianMs))
        return NAN;
    const double unevenness = std::isnan(pair.unevennessPct) ? 0 : pair.unevennessPct / 100;
    const double errorRate = std::isnan(pair.errorRate) ? 0 : pair.errorRate;
    // Median 150 against 100, unevenness 20 % and an error rate of 0.1 give 1.5 x 1.2 + 3 x 0.1 =
    // 2.1.
    return pair.medianMs / typistMedianMs * (1 + unevenness) + IntervalsPerError * errorRate;
}

std::vector<RankedPair> rankPairs(const KeyStats& stats)
{
    struct Entry {
        RankedPair ranked;
        std::int64_t typed;
    };
    std::vector<Entry> entries;
    for (const PairFigures& pair : stats.pairs) {
        const double weakness = weaknessScore(pair.timing, stats.typistMedianMs);
        // NaN must not reach the sort: it compares unequal to everything yet never greater, which
        // breaks the ordering std::sort requires.
        if (!std::isnan(weakness))
            entries.push_back({{pair.first, pair.second, weakness}, pair.timing.typed});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.ranked.weakness != b.ranked.weakness)
            return a.ranked.weakness > b.ranked.weakness;
        if (a.typed != b.typed)
            return a.typed > b.typed;
        if (a.ranked.first != b.ranked.first)
            return a.ranked.first < b.ranked.first;
        return a.ranked.second < b.ranked.second;
    });
    std::vector<RankedPair> ranked;
    ranked.reserve(entries.size());
    for (const Entry& e : entries)
        ranked.push_back(e.ranked);
    return ranked;
}

}  // namespace tastoro
