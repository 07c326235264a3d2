/*
 * Replays a kept trial and measures the result; a failed replay gives figures with valid false.
 */
#include "trial_figures.h"

#include "replay.h"

namespace tastoro {

TrialFigures figuresOf(const std::u32string& line, const std::vector<std::int64_t>& intervalsMs)
{
    TypingTrial trial;
    if (!replayTrial(trial, line, intervalsMs, "."))
        return {};
    return figuresOf(trial);
}

}  // namespace tastoro
