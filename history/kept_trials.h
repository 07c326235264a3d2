// The kept trials that the figures per key and per pair are made from, read
// on a connection of their own so that a worker thread can read them while
// the window goes on.
#pragma once

#include "kept_trial.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace tastoro {

struct KeptTrialsChoice {
    std::vector<qint64> ids;    // these trials, when not empty
    QString finishedSinceUtc;   // otherwise those finished since then (ISO 8601), or all when empty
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

// Trials of several spans of time read at once, each span's together.
struct KeptTrialSpans {
    std::vector<KeptTrial> trials;    // the first span's, then the second's, ...
    std::vector<std::size_t> starts;  // where each span starts in `trials`, and the end

    // The spans from `first` up to, not including, `end`.
    std::span<const KeptTrial> spans(std::size_t first, std::size_t end) const
    {
        return {trials.data() + starts[first], starts[end] - starts[first]};
    }
};

// The trials of a keyboard profile (or all) finished since bounds[0] (since
// the first when it is empty), span i holding those finished from bounds[i]
// up to bounds[i + 1] and the last span those since the last bound. The
// bounds are ISO 8601 texts in ascending order; a trial is placed by
// SQLite's own comparison of the texts, as a span read alone would be.
std::optional<KeptTrialSpans> readKeptTrialSpans(const QString& path, const std::vector<QString>& bounds,
                                                 std::optional<qint64> profileId);

}  // namespace tastoro
