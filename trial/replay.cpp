#include "replay.h"

namespace tastoro {

std::optional<TrialResults> replayTrial(TypingTrial& trial, std::u32string_view line,
                                        const std::vector<std::int64_t>& intervalsMs, std::string_view separator)
{
    if (line.size() < 2 || intervalsMs.size() + 1 != line.size())
        return std::nullopt;
    for (std::int64_t ms : intervalsMs)
        if (ms < 0 || ms > MaxKeptIntervalMs)
            return std::nullopt;
    trial = TypingTrial{};
    keyDown(trial, line);
    ClockMs now = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0)
            now += intervalsMs[i - 1];
        if (keyPress(trial, line[i], KeyTime{now, std::nullopt}) != KeyOutcome::Accepted)
            return std::nullopt;
    }
    return keyUp(trial, separator);
}

std::optional<TrialFigures> replayFigures(std::u32string_view line, const std::vector<std::int64_t>& intervalsMs)
{
    TypingTrial trial;
    if (const std::optional<TrialResults> results = replayTrial(trial, line, intervalsMs, "."))
        return results->record.figures;
    return std::nullopt;
}

}  // namespace tastoro
