// Figures per character typed and per pair of consecutive characters (space
// included) over a set of kept trials; which trials is the caller's choice.
//
// Every interval ends at a character, and closes the pair of that character
// and the one before it. An interval is
//   - a pause when it is over 3000 ms: counted as such and left out of every
//     other figure, its error rate included;
//   - an error when its trial's journal holds a refusal at the index of its
//     end character: left out of speed and unevenness;
//   - clean otherwise.
// Speed is the median of the clean intervals, unevenness their median
// absolute deviation as a percentage of that median. A figure that cannot
// be computed is NaN. With fewer than 5 clean intervals a key or pair has
// too little data: its figures are shown as they are, but it is not ranked.
//
// Errors are known only from journals. A trial without one still counts
// with its intervals, but none of them is an error, and neither its
// intervals nor its characters enter an error rate's denominator, so trials
// from before the journal do not water the rates down; with no journal at
// all the rates are NaN. Trials whose intervals do not fit their line are
// skipped; a journal that does not fit its line is ignored.
#pragma once

#include "kept_trial.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace tastoro {

inline constexpr std::int64_t PauseOverMs = 3000;
inline constexpr std::int64_t EnoughCleanIntervals = 5;
inline constexpr std::size_t SubstitutesKept = 3;

struct TimingFigures {
    std::int64_t typed = 0;  // intervals that end here, whatever their kind
    std::int64_t clean = 0;
    std::int64_t errors = 0;  // intervals holding a refusal
    std::int64_t pauses = 0;
    double medianMs = NAN;
    double unevennessPct = NAN;  // NaN too when the median is 0
    double errorRate = NAN;      // as KeyFigures and PairFigures say
    bool tooLittleData = true;
};

struct Substitute {
    char32_t typed = 0;
    std::int64_t count = 0;
};

struct KeyFigures {
    char32_t character = 0;
    // errorRate = refusals / expected: refusals per time the character was
    // expected, which can pass 1 when it is missed more than once in a row.
    TimingFigures timing;
    std::int64_t expected = 0;  // occurrences in journalled lines, outside pauses
    std::int64_t refusals = 0;  // refusals while it was expected, outside pauses
    // What was typed in its place, most often first (ties by code point);
    // every refusal counts here, pauses or not.
    std::vector<Substitute> substitutes;
    double medianHoldMs = NAN;
};

struct PairFigures {
    char32_t first = 0;
    char32_t second = 0;
    // errorRate = errors / checked.
    TimingFigures timing;
    std::int64_t checked = 0;  // intervals of journalled trials that are not pauses
};

struct KeyStats {
    std::vector<KeyFigures> keys;    // by character
    std::vector<PairFigures> pairs;  // by first character, then second
    double typistMedianMs = NAN;     // over every clean interval of the set
    std::int64_t trialsSkipped = 0;
    std::int64_t journalsIgnored = 0;
};

KeyStats computeKeyStats(std::span<const KeptTrial> trials);

}  // namespace tastoro
