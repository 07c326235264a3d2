/*
 * Computes timing and error figures per key and per pair in one pass over the trials. The pass
 * gives each key and pair a slot, adds to its tally, and stores clean intervals and holds as
 * samples. These are then grouped by slot, so that each slot's medians can be taken on its own
 * stretch, and the results are sorted by character at the end. Until that sort, an index into the
 * results is a slot, which is what ties tallies, samples and substitutes together.
 */
#include "key_figures.h"

#include "median.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace tastoro {
namespace {

// Each interval raises typed and exactly one of clean, errors and pauses, so typed is the sum of
// the three. Expected and refusals count characters, not intervals, and are filled for keys only;
// in a pair's tally they stay 0.
struct Tally {
    std::int64_t typed = 0;
    std::int64_t clean = 0;
    std::int64_t errors = 0;
    std::int64_t pauses = 0;
    std::int64_t checked = 0;
    std::int64_t expected = 0;
    std::int64_t refusals = 0;
};

// Gives each character or pair met a dense slot, so that its tally and its
// samples live in plain vectors rather than in map nodes.
class Slots {
public:
    std::uint32_t of(std::uint64_t key)
    {
        const auto [at, added] = index_.try_emplace(key, static_cast<std::uint32_t>(keys_.size()));
        if (added) {
            keys_.push_back(key);
            tallies_.emplace_back();
        }
        return at->second;
    }
    std::size_t size() const { return keys_.size(); }
    std::uint64_t key(std::size_t slot) const { return keys_[slot]; }
    // The reference lasts until `of` next adds a key, which may move the tallies.
    Tally& tally(std::size_t slot) { return tallies_[slot]; }

private:
    std::unordered_map<std::uint64_t, std::uint32_t> index_;
    std::vector<std::uint64_t> keys_;
    std::vector<Tally> tallies_;
};

std::uint64_t pairKey(char32_t first, char32_t second)
{
    // The first character is widened before the shift, as shifting 32 bits by 32 is undefined. The
    // high half gives it back, the low half the second.
    return (static_cast<std::uint64_t>(first) << 32) | second;
}

// Eight bytes a sample: the key is the pair's second character, and a clean
// interval (at most PauseOverMs) or a hold (at most a day) fits an int32.
struct CleanSample {
    std::uint32_t pair;
    std::int32_t ms;
};

struct HoldSample {
    std::uint32_t key;
    std::int32_t ms;
};

// Samples laid out slot after slot (a counting sort), so that each slot's
// median is taken in place on its own stretch.
struct Grouped {
    std::vector<std::int32_t> values;
    std::vector<std::size_t> starts;  // one per slot, and the end

    // Empty for a slot without samples, whose start equals the next one; the medians then come out
    // NaN.
    std::span<std::int32_t> of(std::size_t slot)
    {
        return {values.data() + starts[slot], starts[slot + 1] - starts[slot]};
    }
};

template <class Sample, class SlotOf>
Grouped groupBySlot(const std::vector<Sample>& samples, std::size_t slots, SlotOf slotOf)
{
    Grouped grouped;
    // Each count is put one place further on, so that summing yields starts: three samples in slot
    // 1 of two give 0, 0, 3.
    grouped.starts.assign(slots + 1, 0);
    for (const Sample& s : samples)
        ++grouped.starts[slotOf(s) + 1];
    for (std::size_t i = 1; i <= slots; ++i)
        grouped.starts[i] += grouped.starts[i - 1];
    grouped.values.resize(samples.size());
    std::vector<std::size_t> next(grouped.starts.begin(), grouped.starts.end() - 1);
    for (const Sample& s : samples)
        grouped.values[next[slotOf(s)]++] = s.ms;
    return grouped;
}

double ratio(std::int64_t part, std::int64_t whole)
{
    // No denominator means unknown, not zero errors, hence NaN.
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : NAN;
}

TimingFigures timingOf(const Tally& tally, std::span<std::int32_t> clean)
{
    TimingFigures t;
    t.typed = tally.typed;
    t.clean = tally.clean;
    t.errors = tally.errors;
    t.pauses = tally.pauses;
    // The median has to come first: the deviation is measured from it and overwrites the samples.
    t.medianMs = medianInPlace(clean);
    // False for both 0 and NaN, which leaves the unevenness NaN. For 100, 120 and 150 ms the
    // median is 120, the deviations 20, 0 and 30, their median 20, so the unevenness is about 16.7
    // %.
    if (t.medianMs > 0)
        t.unevennessPct = medianAbsoluteDeviationInPlace(clean, t.medianMs) / t.medianMs * 100;
    t.tooLittleData = tally.clean < EnoughCleanIntervals;
    return t;
}

// What was typed in each key's place, most often first, at most a few.
std::vector<std::vector<Substitute>> substitutesBySlot(const std::unordered_map<std::uint64_t, std::int64_t>& counts,
                                                       std::size_t slots)
{
    std::vector<std::tuple<std::uint32_t, std::int64_t, char32_t>> sorted;
    sorted.reserve(counts.size());
    // The count is negated so that plain ascending order puts the larger counts first within a
    // slot, and the lower code point first among equals.
    for (const auto& [key, count] : counts)
        sorted.emplace_back(static_cast<std::uint32_t>(key >> 32), -count, static_cast<char32_t>(key));
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::vector<Substitute>> bySlot(slots);
    for (const auto& [slot, negatedCount, typed] : sorted) {
        if (bySlot[slot].size() < SubstitutesKept)
            bySlot[slot].push_back({typed, -negatedCount});
    }
    return bySlot;
}

}  // namespace

KeyStats computeKeyStats(std::span<const KeptTrial> trials)
{
    KeyStats stats;
    Slots keys;
    Slots pairs;
    std::vector<std::uint32_t> keyOfPair;  // by pair slot
    std::vector<CleanSample> clean;
    std::vector<HoldSample> holds;
    // One more than the limit, since an interval of exactly PauseOverMs is still clean and needs
    // an index.
    std::vector<std::int64_t> cleanByMs(PauseOverMs + 1);         // for the typist's median
    std::unordered_map<std::uint64_t, std::int64_t> substitutes;  // key slot << 32 | typed
    std::vector<std::uint32_t> lineSlots;
    std::vector<std::uint8_t> refused;

    std::size_t intervals = 0;
    for (const KeptTrial& trial : trials)
        intervals += trial.intervalsMs.size();
    clean.reserve(intervals);
    // A line has one character more than intervals, so one more hold per trial.
    holds.reserve(intervals + trials.size());

    for (const KeptTrial& trial : trials) {
        if (!intervalsFit(trial)) {
            ++stats.trialsSkipped;
            continue;
        }
        const std::u32string& line = trial.line;
        const std::size_t n = line.size();
        const KeystrokeJournal* journal = nullptr;
        if (trial.journal) {
            if (journalFits(*trial.journal, line))
                journal = &*trial.journal;
            else
                ++stats.journalsIgnored;
        }
        // The first character has no interval before it, so it never counts as after a pause.
        const auto pauseBefore = [&](std::size_t p) { return p > 0 && trial.intervalsMs[p - 1] > PauseOverMs; };

        // All of the line's slots are made before any tally is referred to, so the references
        // taken below stay valid.
        lineSlots.resize(n);
        for (std::size_t p = 0; p < n; ++p)
            lineSlots[p] = keys.of(line[p]);
        refused.assign(n, 0);
        if (journal) {
            // Runs from the first character, which no interval ends at: it can be expected and
            // refused without being typed in the tally's sense.
            for (std::size_t p = 0; p < n; ++p) {
                if (!pauseBefore(p))
                    ++keys.tally(lineSlots[p]).expected;
                if (const std::optional<std::int64_t>& hold = journal->keys[p].holdMs)
                    holds.push_back({lineSlots[p], static_cast<std::int32_t>(*hold)});
            }
            for (const JournalRefusal& refusal : journal->refusals) {
                const auto p = static_cast<std::size_t>(refusal.position);
                refused[p] = 1;
                // Counted before the pause test, so the substitutes can add up to more than
                // refusals.
                ++substitutes[(static_cast<std::uint64_t>(lineSlots[p]) << 32) | refusal.typed];
                if (!pauseBefore(p))
                    ++keys.tally(lineSlots[p]).refusals;
            }
        }

        for (std::size_t k = 1; k < n; ++k) {
            const std::int64_t ms = trial.intervalsMs[k - 1];
            const std::uint32_t pair = pairs.of(pairKey(line[k - 1], line[k]));
            // A new pair's slot is the next index, so each pair adds its key once.
            if (pair == keyOfPair.size())
                keyOfPair.push_back(lineSlots[k]);
            Tally& keyTally = keys.tally(lineSlots[k]);
            Tally& pairTally = pairs.tally(pair);
            ++keyTally.typed;
            ++pairTally.typed;
            // Tested before refusals: an interval that is both a pause and refused counts as a
            // pause alone.
            if (ms > PauseOverMs) {
                ++keyTally.pauses;
                ++pairTally.pauses;
                continue;
            }
            // Counted before errors leave the loop, as the pair's error rate divides by clean and
            // refused intervals together.
            if (journal) {
                ++keyTally.checked;
                ++pairTally.checked;
            }
            // Several refusals at one position make a single error: a character missed twice adds
            // 2 to refusals but 1 to errors.
            if (refused[k]) {
                ++keyTally.errors;
                ++pairTally.errors;
                continue;
            }
            ++keyTally.clean;
            ++pairTally.clean;
            clean.push_back({pair, static_cast<std::int32_t>(ms)});
            ++cleanByMs[static_cast<std::size_t>(ms)];
        }
    }

    // Clean samples are stored once, under their pair, and copied into a grouping for keys and one
    // for pairs. The copies must be separate, because timingOf overwrites the values it works on.
    Grouped byKey = groupBySlot(clean, keys.size(), [&](const CleanSample& s) { return keyOfPair[s.pair]; });
    Grouped byPair = groupBySlot(clean, pairs.size(), [](const CleanSample& s) { return s.pair; });
    Grouped holdsByKey = groupBySlot(holds, keys.size(), [](const HoldSample& s) { return s.key; });
    stats.typistMedianMs = medianOfCounts(cleanByMs);
    std::vector<std::vector<Substitute>> typedInstead = substitutesBySlot(substitutes, keys.size());

    stats.keys.resize(keys.size());
    for (std::size_t slot = 0; slot < keys.size(); ++slot) {
        KeyFigures& figures = stats.keys[slot];
        const Tally& tally = keys.tally(slot);
        figures.character = static_cast<char32_t>(keys.key(slot));
        figures.timing = timingOf(tally, byKey.of(slot));
        // Keys divide refusals by expected characters, while pairs below divide errors by checked
        // intervals; timingOf leaves the rate NaN for both.
        figures.timing.errorRate = ratio(tally.refusals, tally.expected);
        figures.expected = tally.expected;
        figures.refusals = tally.refusals;
        figures.substitutes = std::move(typedInstead[slot]);
        figures.medianHoldMs = medianInPlace(holdsByKey.of(slot));
    }
    stats.pairs.resize(pairs.size());
    for (std::size_t slot = 0; slot < pairs.size(); ++slot) {
        PairFigures& figures = stats.pairs[slot];
        const Tally& tally = pairs.tally(slot);
        figures.first = static_cast<char32_t>(pairs.key(slot) >> 32);
        figures.second = static_cast<char32_t>(pairs.key(slot));
        figures.timing = timingOf(tally, byPair.of(slot));
        figures.timing.errorRate = ratio(tally.errors, tally.checked);
        figures.checked = tally.checked;
    }
    // Slots follow the order of first meeting, so sorting must wait until all figures are filled
    // in by slot. The comparison of periods relies on this order.
    std::sort(stats.keys.begin(), stats.keys.end(),
              [](const KeyFigures& a, const KeyFigures& b) { return a.character < b.character; });
    std::sort(stats.pairs.begin(), stats.pairs.end(), [](const PairFigures& a, const PairFigures& b) {
        return std::tie(a.first, a.second) < std::tie(b.first, b.second);
    });
    return stats;
}

}  // namespace tastoro
