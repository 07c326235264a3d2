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
    QString finishedBeforeUtc;  // and, when not empty, before then

    // For the history window: also the period before, to compare with. For
    // a span since finishedSinceUtc, the trials from previousSinceUtc up to
    // it; for chosen trials, every trial finished before the first of them;
    // for all trials, none.
    bool compare = false;
    QString previousSinceUtc;
    // The last 30 days and the 30 before them, for the weakest pairs the
    // weak-pair lines use, with their change; empty when the span above is
    // the last 30 days already.
    QString monthSinceUtc;
    QString monthBeforeSinceUtc;
    // Of the trials not chosen by id: those of this keyboard profile, or of all.
    std::optional<qint64> profileId;
};

// Nothing when the file cannot be read.
std::optional<std::vector<KeptTrial>> readKeptTrials(const QString& path, const KeptTrialsChoice& choice);

}  // namespace tastoro
