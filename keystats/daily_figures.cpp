/*
 * Turns trials into figures per day for each pair and key. computeDailyFigures takes the trials in
 * day order, packs each interval into a sample, groups the samples by pair and then by key, and
 * folds each run of equal days into one DayFigures. Both passes append to days_, and two maps hold
 * where each stretch lies in it. The spans that lookups return point into that vector, so they
 * must not outlive the DailyFigures.
 */
#include "daily_figures.h"

#include "key_figures.h"
#include "median.h"

#include <algorithm>
#include <numeric>

namespace tastoro {
namespace {

// Eight bytes a sample, as there is one per interval: the day counted from
// the first day of the trials, and the clean interval (at most PauseOverMs)
// or NotClean, with a bit for a drill line.
constexpr std::uint16_t NotClean = 0x3fff;
// The bit just above the 14 of NotClean, so flag and interval never overlap: 120 ms on a drill
// line is 0x4078, a pause there 0x7fff.
constexpr std::uint16_t DrilledBit = 0x4000;
static_assert(PauseOverMs < NotClean);

struct Sample {
    std::uint32_t slot;  // the pair's; the key's is looked up
    std::uint16_t day;
    std::uint16_t value;
};

class Slots {
public:
    std::uint32_t of(std::uint64_t key)
    {
        // The size before the push is the new key's slot, so slots run from 0 without gaps and
        // keys_[slot] gives the key back.
        const auto [at, added] = index_.try_emplace(key, static_cast<std::uint32_t>(keys_.size()));
        if (added)
            keys_.push_back(key);
        return at->second;
    }
    std::size_t size() const { return keys_.size(); }
    std::uint64_t key(std::size_t slot) const { return keys_[slot]; }

private:
    std::unordered_map<std::uint64_t, std::uint32_t> index_;
    std::vector<std::uint64_t> keys_;
};

// A stable counting sort by slot: the samples come in day order, and stay
// so within each slot, so each slot's days are consecutive runs.
template <class SlotOf>
void groupBySlot(const std::vector<Sample>& samples, std::size_t slots, SlotOf slotOf, std::vector<Sample>& grouped,
                 std::vector<std::size_t>& starts)
{
    // Counts go one place to the right, so that the running sum makes them starts: samples in
    // slots 0, 2, 0 of three give 0, 2, 0, 1 and then 0, 2, 2, 3, where slot 1 is empty.
    starts.assign(slots + 1, 0);
    for (const Sample& s : samples)
        ++starts[slotOf(s) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    grouped.resize(samples.size());
    // The write positions advance in a copy, since collect still needs the starts.
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (const Sample& s : samples)
        grouped[next[slotOf(s)]++] = s;
}

}  // namespace

std::span<const DayFigures> DailyFigures::of(const std::unordered_map<std::uint64_t, Stretch>& index,
                                             std::uint64_t key) const
{
    const auto found = index.find(key);
    if (found == index.end())
        return {};
    return {days_.data() + found->second.start, found->second.size};
}

std::span<const DayFigures> DailyFigures::pair(char32_t first, char32_t second) const
{
    return of(pairs_, (std::uint64_t{first} << 32) | second);
}

std::span<const DayFigures> DailyFigures::key(char32_t character) const
{
    return of(keys_, character);
}

DailyFigures computeDailyFigures(std::span<const KeptTrial> trials)
{
    std::vector<std::size_t> order(trials.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // collect begins a new entry wherever the day changes, so samples out of day order would split
    // one day into several.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return trials[a].day < trials[b].day; });

    Slots pairs;
    Slots keys;
    std::vector<std::uint32_t> keyOfPair;
    std::vector<Sample> samples;
    std::size_t intervals = 0;
    for (const KeptTrial& trial : trials)
        intervals += trial.intervalsMs.size();
    samples.reserve(intervals);
    std::vector<std::uint8_t> refused;
    const std::int32_t firstDay = order.empty() ? 0 : trials[order.front()].day;
    for (std::size_t t : order) {
        const KeptTrial& trial = trials[t];
        if (!intervalsFit(trial))
            continue;
        const std::u32string& line = trial.line;
        refused.assign(line.size(), 0);
        // Positions index the line only once journalFits has checked them; with a journal that
        // does not fit, the intervals still count, as if without refusals.
        if (trial.journal && journalFits(*trial.journal, line))
            for (const JournalRefusal& refusal : trial.journal->refusals)
                refused[static_cast<std::size_t>(refusal.position)] = 1;
        for (std::size_t k = 1; k < line.size(); ++k) {
            const std::uint32_t pair = pairs.of((std::uint64_t{line[k - 1]} << 32) | line[k]);
            // Slots are handed out in order, so a slot equal to the size means a pair met for the
            // first time.
            if (pair == keyOfPair.size())
                keyOfPair.push_back(keys.of(line[k]));
            const std::int64_t ms = trial.intervalsMs[k - 1];
            const bool clean = ms <= PauseOverMs && !refused[k];
            const auto value = static_cast<std::uint16_t>((clean ? ms : NotClean) | (trial.drill ? DrilledBit : 0));
            samples.push_back({pair, static_cast<std::uint16_t>(trial.day - firstDay), value});
        }
    }

    DailyFigures daily;
    std::vector<std::int32_t> cleanMs;
    std::vector<std::size_t> starts;
    // Reads the starts left by the latest groupBySlot, so it has to run before the next one
    // overwrites them.
    const auto collect = [&](const std::vector<Sample>& grouped, const Slots& slots,
                             std::unordered_map<std::uint64_t, DailyFigures::Stretch>& index) {
        for (std::size_t slot = 0; slot < slots.size(); ++slot) {
            const auto start = static_cast<std::uint32_t>(daily.days_.size());
            // The inner loop does the advancing; it takes at least the sample that set the offset,
            // so this one ends.
            for (std::size_t i = starts[slot]; i < starts[slot + 1];) {
                DayFigures day;
                const std::uint16_t offset = grouped[i].day;
                day.day = firstDay + offset;
                cleanMs.clear();
                for (; i < starts[slot + 1] && grouped[i].day == offset; ++i) {
                    ++day.typed;
                    day.drilled = day.drilled || (grouped[i].value & DrilledBit);
                    if (const std::uint16_t ms = grouped[i].value & ~DrilledBit; ms != NotClean)
                        cleanMs.push_back(ms);
                }
                day.clean = static_cast<std::int64_t>(cleanMs.size());
                // A day of nothing but pauses and refusals still gets its entry, with 0 clean and
                // a NaN median.
                day.medianMs = medianInPlace(cleanMs);
                daily.days_.push_back(day);
            }
            index[slots.key(slot)] = {start, static_cast<std::uint32_t>(daily.days_.size()) - start};
        }
    };
    std::vector<Sample> grouped;
    groupBySlot(
        samples, pairs.size(), [](const Sample& s) { return s.slot; }, grouped, starts);
    collect(grouped, pairs, daily.pairs_);
    // The same samples again, now by second character: those of "ab" and "cb" meet in the slot of
    // "b", still in day order.
    groupBySlot(
        samples, keys.size(), [&](const Sample& s) { return keyOfPair[s.slot]; }, grouped, starts);
    collect(grouped, keys, daily.keys_);
    return daily;
}

}  // namespace tastoro
