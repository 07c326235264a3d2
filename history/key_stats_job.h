// The figures per key and per pair of a choice of kept trials, read on a
// connection of their own and counted on the caller's thread; the history
// service runs them beside the window. Asked for a comparison, also those of
// the period before, each pair's and key's change, their figures day by day
// over both periods, and the weakest pairs of the last 30 days (the ones the
// weak-pair lines use) with their change against the 30 days before.
#pragma once

#include "daily_figures.h"
#include "kept_trials.h"
#include "key_figures.h"
#include "period_change.h"
#include "weakness.h"

#include <QString>

#include <memory>

namespace tastoro {

// How many of the weakest pairs the weak-pair lines lean on.
inline constexpr std::size_t DrilledPairs = 10;

struct DrillListPair {
    RankedPair pair;
    PeriodChange change;
};

struct KeyStatsResult {
    KeyStats stats;
    std::vector<RankedPair> ranked;  // weakest first
    std::size_t trials = 0;

    // Filled when a comparison was asked for.
    bool compared = false;
    bool hasPrevious = false;  // false for all trials: nothing comes before
    std::size_t previousTrials = 0;
    std::vector<PeriodChange> pairChanges;  // by stats.pairs
    std::vector<PeriodChange> keyChanges;   // by stats.keys
    DailyFigures daily;                     // over both periods
    std::vector<DrillListPair> drillList;   // weakest first
};

// Null when the file could not be read.
std::shared_ptr<const KeyStatsResult> readKeyStats(const QString& path, const KeptTrialsChoice& choice);

}  // namespace tastoro
