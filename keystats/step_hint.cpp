/*
 * Splits a newest-first list of steps into the newest few and the rest, and returns a change only
 * if the newest all agree on a step other than the one that dominates the rest.
 */
#include "step_hint.h"

#include <map>

namespace tastoro {

std::optional<StepChange> stepChange(std::span<const std::int64_t> steps)
{
    if (steps.size() < StepHintRecentTrials + StepHintUsualTrials)
        return std::nullopt;
    const std::int64_t recent = steps.front();
    const std::span<const std::int64_t> newest = steps.first(StepHintRecentTrials);
    if (recent <= 1)
        return std::nullopt;
    for (std::int64_t step : newest)
        if (step != recent)
            return std::nullopt;

    const std::span<const std::int64_t> older = steps.subspan(StepHintRecentTrials);
    std::map<std::int64_t, std::size_t> counts;
    for (std::int64_t step : older)
        ++counts[step];
    std::int64_t usual = 0;
    std::size_t most = 0;
    for (const auto& [step, count] : counts)
        if (count > most) {
            usual = step;
            most = count;
        }
    // With 10 older steps, 6 must agree (0.6 x 10). Two steps tied for most hold at most half
    // each, so a tie in the loop above never yields a change.
    if (static_cast<double>(most) < StepHintUsualShare * static_cast<double>(older.size()) || usual == recent)
        return std::nullopt;
    return StepChange{usual, recent};
}

}  // namespace tastoro
