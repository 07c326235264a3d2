/*
 * Compares the figures of two periods. matchUp walks both sorted lists together and hands each
 * current entry, with its earlier counterpart or null, to changeOf, which picks the kind and works
 * out the percentage.
 */
#include "period_change.h"

#include "weakness.h"

#include <tuple>

namespace tastoro {
namespace {

PeriodChange changeOf(const TimingFigures& now, const TimingFigures* before)
{
    PeriodChange change;
    // An entry can exist with typed 0: a key met only as the first character of lines has no
    // interval.
    if (!before || before->typed == 0) {
        change.kind = ChangeKind::New;
        return change;
    }
    change.previousTyped = before->typed;
    change.previousMedianMs = before->medianMs;
    if (before->tooLittleData)
        change.kind = ChangeKind::TooLittleBefore;
    else if (now.tooLittleData || std::isnan(now.medianMs) || !(before->medianMs > 0))
        change.kind = ChangeKind::TooLittleNow;
    else {
        change.kind = ChangeKind::Compared;
        // From 200 ms to 150 ms is 25; from 200 to 250 is -25.
        change.changePct = (before->medianMs - now.medianMs) / before->medianMs * 100;
    }
    return change;
}

// Both lists are sorted by their key; one walk pairs them up.
template <class Figures, class KeyOf, class Change>
std::vector<PeriodChange> matchUp(const std::vector<Figures>& now, const std::vector<Figures>* before, KeyOf keyOf,
                                  Change change)
{
    std::vector<PeriodChange> changes(now.size());
    // Each change keeps its default kind, NoPrevious.
    if (!before)
        return changes;
    std::size_t b = 0;
    for (std::size_t n = 0; n < now.size(); ++n) {
        // The position never goes back, so both lists must be in ascending order; entries typed
        // only before are passed over.
        while (b < before->size() && keyOf((*before)[b]) < keyOf(now[n]))
            ++b;
        const bool found = b < before->size() && keyOf((*before)[b]) == keyOf(now[n]);
        changes[n] = change(now[n], found ? &(*before)[b] : nullptr);
    }
    return changes;
}

}  // namespace

std::vector<PeriodChange> pairChanges(const KeyStats& now, const KeyStats* before)
{
    const auto keyOf = [](const PairFigures& p) { return std::tie(p.first, p.second); };
    return matchUp(now.pairs, before ? &before->pairs : nullptr, keyOf,
                   [before](const PairFigures& pair, const PairFigures* earlier) {
        PeriodChange change = changeOf(pair.timing, earlier ? &earlier->timing : nullptr);
        // An earlier entry implies that `before` is not null. The weakness is set whatever the
        // kind, even without a comparison.
        if (earlier)
            change.previousWeakness = weaknessScore(earlier->timing, before->typistMedianMs);
        return change;
    });
}

std::vector<PeriodChange> keyChanges(const KeyStats& now, const KeyStats* before)
{
    const auto keyOf = [](const KeyFigures& k) { return k.character; };
    return matchUp(now.keys, before ? &before->keys : nullptr, keyOf,
                   [](const KeyFigures& key, const KeyFigures* earlier) {
        return changeOf(key.timing, earlier ? &earlier->timing : nullptr);
    });
}

}  // namespace tastoro
