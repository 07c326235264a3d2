#include "key_stats_job.h"

namespace tastoro {

std::shared_ptr<const KeyStatsResult> readKeyStats(const QString& path, const KeptTrialsChoice& choice)
{
    const std::optional<std::vector<KeptTrial>> trials = readKeptTrials(path, choice);
    if (!trials)
        return nullptr;
    auto result = std::make_shared<KeyStatsResult>();
    result->stats = computeKeyStats(*trials);
    result->ranked = rankPairs(result->stats);
    result->trials = trials->size();
    return result;
}

}  // namespace tastoro
