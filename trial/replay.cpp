#include "replay.h"

#include "statistics.h"

namespace tastoro {

namespace {

// Every character pressed at its kept time; false when the record cannot
// have been typed.
bool pressAll(TypingTrial& trial, std::u32string_view line, const std::vector<std::int64_t>& intervalsMs)
{
    if (line.size() < 2 || intervalsMs.size() + 1 != line.size())
        return false;
    for (std::int64_t ms : intervalsMs)
        if (ms < 0 || ms > MaxKeptIntervalMs)
            return false;
    trial = TypingTrial{};
    keyDown(trial, line);
    ClockMs now = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0)
            now += intervalsMs[i - 1];
        if (keyPress(trial, line[i], KeyTime{now, std::nullopt}) != KeyOutcome::Accepted)
            return false;
    }
    return true;
}

}  // namespace

std::optional<TrialResults> replayTrial(TypingTrial& trial, std::u32string_view line,
                                        const std::vector<std::int64_t>& intervalsMs, std::string_view separator)
{
    if (!pressAll(trial, line, intervalsMs))
        return std::nullopt;
    return keyUp(trial, separator);
}

std::optional<TrialFigures> replayFigures(std::u32string_view line, const std::vector<std::int64_t>& intervalsMs)
{
    TypingTrial trial;
    if (!pressAll(trial, line, intervalsMs))
        return std::nullopt;
    // The last key is in: the trial is complete, as keyUp would find it.
    return computeStatistics(trial, ".", ResultTexts::Skipped).record.figures;
}

}  // namespace tastoro
