/*
 * Checks that a trial's intervals and journal match its line, so that callers can index them by
 * character position afterwards.
 */
#include "kept_trial.h"

#include <algorithm>

namespace tastoro {

bool intervalsFit(const KeptTrial& trial)
{
    return trial.line.size() >= 2 && trial.intervalsMs.size() + 1 == trial.line.size()
           && std::none_of(trial.intervalsMs.begin(), trial.intervalsMs.end(), [](std::int64_t ms) { return ms < 0; });
}

bool journalFits(const KeystrokeJournal& journal, std::u32string_view line)
{
    if (journal.keys.size() != line.size())
        return false;
    for (const JournalKey& key : journal.keys) {
        if (key.holdMs && (*key.holdMs < 0 || *key.holdMs > LongestHoldMs))
            return false;
    }
    for (const JournalRefusal& refusal : journal.refusals) {
        // The sign is tested before the cast and the bounds before the line is indexed; one bad
        // refusal rejects the whole journal.
        if (refusal.position < 0 || static_cast<std::size_t>(refusal.position) >= line.size()
            || line[static_cast<std::size_t>(refusal.position)] != refusal.expected)
            return false;
    }
    return true;
}

}  // namespace tastoro
