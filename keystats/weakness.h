// Which letter pairs cost the typist most, weakest first.
//
// A pair's weakness is, roughly, how many of the typist's own median
// intervals it costs each time it is typed:
//
//     weakness = (m / M) x (1 + u) + 3 x e
//
// m is the pair's median clean interval and M the typist's median over
// every clean interval of the same trials; u is the pair's unevenness as a
// fraction (median absolute deviation / m); e is its error rate (intervals
// holding a refusal / intervals checked). A pair typed at the typist's usual
// pace, perfectly evenly and never wrong scores 1. Unevenness stretches the
// pair's time by its typical deviation; each error adds about three
// intervals: the wrong key, the pause to notice it, the right key. An
// unknown unevenness (m = 0) or error rate (no journal) counts as 0.
#pragma once

#include "key_figures.h"

#include <vector>

namespace tastoro {

inline constexpr double IntervalsPerError = 3;

// NaN for a pair with too little data, or when M is not above 0.
double weaknessScore(const TimingFigures& pair, double typistMedianMs);

struct RankedPair {
    char32_t first = 0;
    char32_t second = 0;
    double weakness = 0;
};

// Every pair with enough data, weakest first; equal scores put the pair
// typed more often first, then go by code points.
std::vector<RankedPair> rankPairs(const KeyStats& stats);

}  // namespace tastoro
