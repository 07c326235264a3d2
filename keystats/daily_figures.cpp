#include "daily_figures.h"

#include "key_figures.h"
#include "median.h"

#include <algorithm>
#include <numeric>

namespace tastoro {
namespace {

constexpr std::int32_t NotClean = -1;

struct Sample {
    std::uint32_t slot;  // the pair's; the key's is looked up
    std::int32_t day;
    std::int32_t ms;  // NotClean for a pause or an interval with a refusal
    bool drilled;
};

class Slots {
public:
    std::uint32_t of(std::uint64_t key)
    {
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
std::vector<Sample> groupBySlot(const std::vector<Sample>& samples, std::size_t slots, SlotOf slotOf,
                                std::vector<std::size_t>& starts)
{
    starts.assign(slots + 1, 0);
    for (const Sample& s : samples)
        ++starts[slotOf(s) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<Sample> grouped(samples.size());
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (const Sample& s : samples)
        grouped[next[slotOf(s)]++] = s;
    return grouped;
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
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return trials[a].day < trials[b].day; });

    Slots pairs;
    Slots keys;
    std::vector<std::uint32_t> keyOfPair;
    std::vector<Sample> samples;
    std::vector<std::uint8_t> refused;
    for (std::size_t t : order) {
        const KeptTrial& trial = trials[t];
        if (!intervalsFit(trial))
            continue;
        const std::u32string& line = trial.line;
        refused.assign(line.size(), 0);
        if (trial.journal && journalFits(*trial.journal, line))
            for (const JournalRefusal& refusal : trial.journal->refusals)
                refused[static_cast<std::size_t>(refusal.position)] = 1;
        for (std::size_t k = 1; k < line.size(); ++k) {
            const std::uint32_t pair = pairs.of((std::uint64_t{line[k - 1]} << 32) | line[k]);
            if (pair == keyOfPair.size())
                keyOfPair.push_back(keys.of(line[k]));
            const std::int64_t ms = trial.intervalsMs[k - 1];
            const bool clean = ms <= PauseOverMs && !refused[k];
            samples.push_back({pair, trial.day, clean ? static_cast<std::int32_t>(ms) : NotClean, trial.drill});
        }
    }

    DailyFigures daily;
    std::vector<std::int32_t> cleanMs;
    std::vector<std::size_t> starts;
    const auto collect = [&](const std::vector<Sample>& grouped, const Slots& slots,
                             std::unordered_map<std::uint64_t, DailyFigures::Stretch>& index) {
        for (std::size_t slot = 0; slot < slots.size(); ++slot) {
            const auto start = static_cast<std::uint32_t>(daily.days_.size());
            for (std::size_t i = starts[slot]; i < starts[slot + 1];) {
                DayFigures day;
                day.day = grouped[i].day;
                cleanMs.clear();
                for (; i < starts[slot + 1] && grouped[i].day == day.day; ++i) {
                    ++day.typed;
                    day.drilled = day.drilled || grouped[i].drilled;
                    if (grouped[i].ms != NotClean)
                        cleanMs.push_back(grouped[i].ms);
                }
                day.clean = static_cast<std::int64_t>(cleanMs.size());
                day.medianMs = medianInPlace(cleanMs);
                daily.days_.push_back(day);
            }
            index[slots.key(slot)] = {start, static_cast<std::uint32_t>(daily.days_.size()) - start};
        }
    };
    std::vector<Sample> grouped =
        groupBySlot(samples, pairs.size(), [](const Sample& s) { return s.slot; }, starts);
    collect(grouped, pairs, daily.pairs_);
    grouped = groupBySlot(samples, keys.size(), [&](const Sample& s) { return keyOfPair[s.slot]; }, starts);
    collect(grouped, keys, daily.keys_);
    return daily;
}

}  // namespace tastoro
