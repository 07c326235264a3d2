/*
 * Turns a choice of stored trials into figures per key and pair and a ranking and, for a
 * comparison, changes from an earlier period, a drill list and daily figures. Comparisons of
 * open-ended spans of time read the file once and cut each period out of that reading. Other
 * choices are read first, and compare() then fetches the earlier periods, because for chosen
 * trials the limit is known only once they are read. If a reading returns nothing, the whole
 * result is null.
 */
#include "key_stats_job.h"

#include <QDateTime>

#include <algorithm>
#include <span>
#include <tuple>
#include <utility>

namespace tastoro {

namespace {

// Another span of the same keyboard profile's trials.
KeptTrialsChoice span(const KeptTrialsChoice& of, const QString& since, const QString& before)
{
    // Only the profile is carried over. Copying the ids as well would make readKeptTrials ignore
    // the two limits.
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
    // The trials stand in the order of the ids, not of time, so the earliest has to be searched
    // for.
    const auto first = std::min_element(current.begin(), current.end(), [](const KeptTrial& a, const KeptTrial& b) {
        return a.finishedMs < b.finishedMs;
    });
    // An empty limit would mean no limit and bring in every trial; stored times that begin with a
    // later year do not sort before "0000".
    if (first == current.end())
        return span(choice, {}, QStringLiteral("0000"));  // nothing chosen: nothing before
    // Written back in the stored form, with milliseconds and Z, since SQLite compares the texts.
    // The limit is exclusive, so the first chosen trial is not counted as earlier than itself.
    return span(choice, {}, QDateTime::fromMSecsSinceEpoch(first->finishedMs, Qt::UTC).toString(Qt::ISODateWithMs));
}

// `ranked` must come from `stats`, and `changes`, unless empty, must run parallel to stats.pairs.
// The order of the ranking is kept and the list ends at DrilledPairs.
std::vector<DrillListPair> drillListOf(const std::vector<RankedPair>& ranked, const KeyStats& stats,
                                       const std::vector<PeriodChange>& changes)
{
    std::vector<DrillListPair> list;
    for (const RankedPair& r : ranked) {
        if (list.size() >= DrilledPairs)
            break;
        // The search relies on stats.pairs being sorted by first and then second; the position
        // found is also the index into `changes`.
        const auto at = std::lower_bound(stats.pairs.begin(), stats.pairs.end(), r,
                                         [](const PairFigures& p, const RankedPair& k) {
            return std::tie(p.first, p.second) < std::tie(k.first, k.second);
        });
        list.push_back(
            {r, changes.empty() ? PeriodChange{} : changes[static_cast<std::size_t>(at - stats.pairs.begin())]});
    }
    return list;
}

// Chosen trials against every trial before the first of them.
bool compare(const QString& path, const KeptTrialsChoice& choice, std::vector<KeptTrial>& current,
             KeyStatsResult& result)
{
    // The caller has already filled in the figures and number of the chosen trials, which matters
    // because `current` grows below. On false it drops the result, flags included.
    result.compared = true;
    result.hasPrevious = true;
    std::optional<std::vector<KeptTrial>> previous = readKeptTrials(path, previousOf(choice, current));
    if (!previous)
        return false;
    result.previousTrials = previous->size();
    const KeyStats before = computeKeyStats(*previous);
    result.pairChanges = pairChanges(result.stats, &before);
    result.keyChanges = keyChanges(result.stats, &before);

    if (choice.monthSinceUtc.isEmpty()) {
        result.drillList = drillListOf(result.ranked, result.stats, result.pairChanges);
    } else {
        std::optional<std::vector<KeptTrial>> month = readKeptTrials(path, span(choice, choice.monthSinceUtc, {}));
        std::optional<std::vector<KeptTrial>> monthBefore
            = readKeptTrials(path, span(choice, choice.monthBeforeSinceUtc, choice.monthSinceUtc));
        if (!month || !monthBefore)
            return false;
        const KeyStats last = computeKeyStats(*month);
        const KeyStats earlier = computeKeyStats(*monthBefore);
        result.drillList = drillListOf(rankPairs(last), last, pairChanges(last, &earlier));
    }

    // This comes last because it empties the previous trials by moving them. They land after the
    // current ones, so the list for the daily figures is not in order of time.
    current.insert(current.end(), std::make_move_iterator(previous->begin()), std::make_move_iterator(previous->end()));
    result.daily = computeDailyFigures(current);
    return true;
}

// Where one reading holds every span a comparison needs: the period, the
// one before it, the last 30 days and the 30 before, placed by bounds.
struct Spans {
    std::vector<QString> bounds;

    // The spans from the one starting at `since` (the first when empty) up
    // to the one starting at `until` (to the end when empty).
    std::pair<std::size_t, std::size_t> of(const QString& since, const QString& until) const
    {
        // A bound that is not in the list gives the end, so only texts that spansOf put there may
        // be asked for.
        const auto at = [&](const QString& bound) {
            return static_cast<std::size_t>(std::find(bounds.begin(), bounds.end(), bound) - bounds.begin());
        };
        const std::size_t first = since.isEmpty() ? 0 : at(since);
        // The end never comes before the start: with bounds A, B and C, from B to A gives {1, 1},
        // an empty span, while from B to "" gives {1, 3}.
        return {first, until.isEmpty() ? bounds.size() : std::max(first, at(until))};
    }
};

Spans spansOf(const KeptTrialsChoice& choice)
{
    // An empty bound is the first trial's, and sorts first.
    Spans spans;
    spans.bounds.push_back(choice.finishedSinceUtc);
    // Without a start the current period is all trials, and there is no period before it to mark
    // off.
    if (!choice.finishedSinceUtc.isEmpty())
        spans.bounds.push_back(choice.previousSinceUtc);
    if (!choice.monthSinceUtc.isEmpty()) {
        spans.bounds.push_back(choice.monthSinceUtc);
        spans.bounds.push_back(choice.monthBeforeSinceUtc);
    }
    // readKeptTrialSpans needs ascending bounds. Periods may share a bound, which is then kept
    // once, so each bound names one span.
    std::sort(spans.bounds.begin(), spans.bounds.end());
    spans.bounds.erase(std::unique(spans.bounds.begin(), spans.bounds.end()), spans.bounds.end());
    return spans;
}

// The spans of time, each read alone, that the comparison of the last 30
// or 7 days or of all trials compares: read at once from the file, and the
// figures of each counted on its own.
std::shared_ptr<const KeyStatsResult> readAndCompareSpans(const QString& path, const KeptTrialsChoice& choice)
{
    const Spans spans = spansOf(choice);
    std::optional<KeptTrialSpans> read = readKeptTrialSpans(path, spans.bounds, choice.profileId);
    if (!read)
        return nullptr;
    // The periods are views into read->trials, which must stay unchanged while they are used. They
    // may overlap: with bounds "", P and M, all trials are spans 0 to 2, those since M span 2 and
    // those from P to M span 1.
    const auto trialsOf = [&](const QString& since, const QString& until) {
        const auto [first, end] = spans.of(since, until);
        return read->spans(first, end);
    };
    auto result = std::make_shared<KeyStatsResult>();
    const std::span<const KeptTrial> current = trialsOf(choice.finishedSinceUtc, {});
    result->stats = computeKeyStats(current);
    result->ranked = rankPairs(result->stats);
    result->trials = current.size();
    result->compared = true;
    result->hasPrevious = !choice.finishedSinceUtc.isEmpty();
    if (result->hasPrevious) {
        const std::span<const KeptTrial> previous = trialsOf(choice.previousSinceUtc, choice.finishedSinceUtc);
        result->previousTrials = previous.size();
        const KeyStats before = computeKeyStats(previous);
        result->pairChanges = pairChanges(result->stats, &before);
        result->keyChanges = keyChanges(result->stats, &before);
    } else {
        // A null pointer says there is no earlier period, unlike figures computed from a period
        // without trials.
        result->pairChanges = pairChanges(result->stats, nullptr);
        result->keyChanges = keyChanges(result->stats, nullptr);
    }
    if (choice.monthSinceUtc.isEmpty()) {
        result->drillList = drillListOf(result->ranked, result->stats, result->pairChanges);
    } else {
        const KeyStats last = computeKeyStats(trialsOf(choice.monthSinceUtc, {}));
        const KeyStats earlier = computeKeyStats(trialsOf(choice.monthBeforeSinceUtc, choice.monthSinceUtc));
        result->drillList = drillListOf(rankPairs(last), last, pairChanges(last, &earlier));
    }
    // Covers the current period and the one before it, or everything when there is none; trials
    // read only for the 30-day spans stay out.
    result->daily = computeDailyFigures(trialsOf(result->hasPrevious ? choice.previousSinceUtc : QString(), {}));
    return result;
}

}  // namespace

std::shared_ptr<const KeyStatsResult> readKeyStats(const QString& path, const KeptTrialsChoice& choice)
{
    // Chosen ids and choices with an end take the other way: spansOf makes no use of either, and
    // the last span always runs to the newest trial.
    if (choice.compare && choice.ids.empty() && choice.finishedBeforeUtc.isEmpty())
        return readAndCompareSpans(path, choice);
    std::optional<std::vector<KeptTrial>> trials = readKeptTrials(path, choice);
    if (!trials)
        return nullptr;
    auto result = std::make_shared<KeyStatsResult>();
    result->stats = computeKeyStats(*trials);
    result->ranked = rankPairs(result->stats);
    result->trials = trials->size();
    // Called after the figures above are taken, because it appends the previous trials to
    // `trials`.
    if (choice.compare && !compare(path, choice, *trials, *result))
        return nullptr;
    return result;
}

}  // namespace tastoro
