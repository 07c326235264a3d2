// How each pair and key changed from one period to the next.
//
// The change is of the median clean interval, the figure a typist feels
// most directly as "faster":
//
//     change = (median before - median now) / median before x 100 %
//
// so a positive change is an improvement (the pair got faster) and a
// negative one a step back. It is worked out only when the pair or key has
// enough clean intervals (EnoughCleanIntervals) in both periods; otherwise
// the kind says why not. The weakness before is measured against the
// typist's median of the period before, as the weakness now is against the
// one of now.
#pragma once

#include "key_figures.h"

#include <cmath>
#include <vector>

namespace tastoro {

enum class ChangeKind {
    Compared,
    NoPrevious,       // there is no period before to compare with
    New,              // not typed at all in the period before
    TooLittleBefore,  // typed before, with too few clean intervals
    TooLittleNow,     // enough before, too few clean intervals now
};

struct PeriodChange {
    ChangeKind kind = ChangeKind::NoPrevious;
    std::int64_t previousTyped = 0;
    double previousMedianMs = NAN;
    double previousWeakness = NAN;  // pairs only
    double changePct = NAN;         // only when compared
};

// For each pair of `now`, in its order, the change since `before` (null:
// no period before).
std::vector<PeriodChange> pairChanges(const KeyStats& now, const KeyStats* before);
// For each key of `now`, in its order.
std::vector<PeriodChange> keyChanges(const KeyStats& now, const KeyStats* before);

}  // namespace tastoro
