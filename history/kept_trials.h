// The kept trials that the figures per key and per pair are made from, read
// on a connection of their own so that a worker thread can read them while
// the window goes on.
#pragma once

#include "kept_trial.h"

#include <QString>

#include <optional>
#include <vector>

namespace tastoro {

struct KeptTrialsChoice {
    std::vector<qint64> ids;   // these trials, when not empty
    QString finishedSinceUtc;  // otherwise those finished since then (ISO 8601), or all when empty
    // Of the trials not chosen by id: those of this keyboard profile, or of all.
    std::optional<qint64> profileId;
};

// Nothing when the file cannot be read.
std::optional<std::vector<KeptTrial>> readKeptTrials(const QString& path, const KeptTrialsChoice& choice);

}  // namespace tastoro
