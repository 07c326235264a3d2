// The figures per key and per pair of a choice of kept trials, read on a
// connection of their own and counted on the caller's thread; the history
// service runs them beside the window.
#pragma once

#include "kept_trials.h"
#include "key_figures.h"
#include "weakness.h"

#include <QString>

#include <memory>

namespace tastoro {

struct KeyStatsResult {
    KeyStats stats;
    std::vector<RankedPair> ranked;  // weakest first
    std::size_t trials = 0;
};

// Null when the file could not be read.
std::shared_ptr<const KeyStatsResult> readKeyStats(const QString& path, const KeptTrialsChoice& choice);

}  // namespace tastoro
