#include "key_stats_job.h"

#include <QDateTime>

#include <algorithm>
#include <tuple>

namespace tastoro {

namespace {

// Another span of the same keyboard profile's trials.
KeptTrialsChoice span(const KeptTrialsChoice& of, const QString& since, const QString& before)
{
    KeptTrialsChoice choice;
    choice.profileId = of.profileId;
    choice.finishedSinceUtc = since;
    choice.finishedBeforeUtc = before;
    return choice;
}

// Chosen trials are compared with every trial before the first of them.
KeptTrialsChoice previousOf(const KeptTrialsChoice& choice, const std::vector<KeptTrial>& current)
{
    if (choice.ids.empty())
        return span(choice, choice.previousSinceUtc, choice.finishedSinceUtc);
    const auto first = std::min_element(current.begin(), current.end(), [](const KeptTrial& a, const KeptTrial& b) {
        return a.finishedMs < b.finishedMs;
    });
    if (first == current.end())
        return span(choice, {}, QStringLiteral("0000"));  // nothing chosen: nothing before
    return span(choice, {}, QDateTime::fromMSecsSinceEpoch(first->finishedMs, Qt::UTC).toString(Qt::ISODateWithMs));
}

std::vector<DrillListPair> drillListOf(const std::vector<RankedPair>& ranked, const KeyStats& stats,
                                       const std::vector<PeriodChange>& changes)
{
    std::vector<DrillListPair> list;
    for (const RankedPair& r : ranked) {
        if (list.size() >= DrilledPairs)
            break;
        const auto at = std::lower_bound(stats.pairs.begin(), stats.pairs.end(), r, [](const PairFigures& p, const RankedPair& k) {
            return std::tie(p.first, p.second) < std::tie(k.first, k.second);
        });
        list.push_back({r, changes.empty() ? PeriodChange{} : changes[static_cast<std::size_t>(at - stats.pairs.begin())]});
    }
    return list;
}

bool compare(const QString& path, const KeptTrialsChoice& choice, std::vector<KeptTrial>& current,
             KeyStatsResult& result)
{
    result.compared = true;
    result.hasPrevious = !choice.ids.empty() || !choice.finishedSinceUtc.isEmpty();
    std::vector<KeptTrial> previous;
    if (result.hasPrevious) {
        std::optional<std::vector<KeptTrial>> read = readKeptTrials(path, previousOf(choice, current));
        if (!read)
            return false;
        previous = std::move(*read);
    }
    result.previousTrials = previous.size();
    const KeyStats before = computeKeyStats(previous);
    result.pairChanges = pairChanges(result.stats, result.hasPrevious ? &before : nullptr);
    result.keyChanges = keyChanges(result.stats, result.hasPrevious ? &before : nullptr);

    if (choice.monthSinceUtc.isEmpty()) {
        result.drillList = drillListOf(result.ranked, result.stats, result.pairChanges);
    } else {
        std::optional<std::vector<KeptTrial>> month = readKeptTrials(path, span(choice, choice.monthSinceUtc, {}));
        std::optional<std::vector<KeptTrial>> monthBefore =
            readKeptTrials(path, span(choice, choice.monthBeforeSinceUtc, choice.monthSinceUtc));
        if (!month || !monthBefore)
            return false;
        const KeyStats last = computeKeyStats(*month);
        const KeyStats earlier = computeKeyStats(*monthBefore);
        result.drillList = drillListOf(rankPairs(last), last, pairChanges(last, &earlier));
    }

    current.insert(current.end(), std::make_move_iterator(previous.begin()), std::make_move_iterator(previous.end()));
    result.daily = computeDailyFigures(current);
    return true;
}

}  // namespace

std::shared_ptr<const KeyStatsResult> readKeyStats(const QString& path, const KeptTrialsChoice& choice)
{
    std::optional<std::vector<KeptTrial>> trials = readKeptTrials(path, choice);
    if (!trials)
        return nullptr;
    auto result = std::make_shared<KeyStatsResult>();
    result->stats = computeKeyStats(*trials);
    result->ranked = rankPairs(result->stats);
    result->trials = trials->size();
    if (choice.compare && !compare(path, choice, *trials, *result))
        return nullptr;
    return result;
}

}  // namespace tastoro
