#include "typing_trial.h"

#include "number_text.h"
#include "statistics.h"

#include <cstdlib>

namespace tastoro {

namespace {

// Shortest line with an interval to measure.
constexpr std::int32_t MinimumLength = 2;

}  // namespace

bool keyDown(TypingTrial& trial, std::u32string_view referenceLine)
{
    if (trial.Active != 0)
        return false;
    trial.Active = 1;
    trial.RefText.assign(referenceLine);
    trial.RefLength = static_cast<std::int32_t>(trial.RefText.size());
    trial.NextPos = 1;
    const std::size_t intervals = trial.RefLength > 0 ? static_cast<std::size_t>(trial.RefLength - 1) : 0;
    trial.Intervals.resize(intervals);
    trial.Deviations.resize(intervals);
    trial.IntervalMs.assign(intervals, 0);
    return true;
}

KeyOutcome keyPress(TypingTrial& trial, char32_t character, ClockMs now, std::string_view separator)
{
    if (trial.Active != 1)
        return KeyOutcome::Ignored;
    if (trial.RefLength < MinimumLength || trial.NextPos > trial.RefLength)
        return KeyOutcome::Refused;
    if (trial.RefText[static_cast<std::size_t>(trial.NextPos - 1)] != character)
        return KeyOutcome::Refused;

    if (trial.NextPos > 1) {
        const std::int64_t ms = std::llabs(now - trial.LastTime);
        trial.DecHour = static_cast<std::uint16_t>(ms / 3'600'000);
        trial.DecMin = static_cast<std::uint16_t>((ms / 60'000) % 60);
        trial.DecSec = static_cast<std::uint16_t>((ms % 60'000) / 1000);
        trial.DecMSec = static_cast<std::uint16_t>(ms % 1000);
        // Whole hours come from the millisecond count, not DecHour, so an
        // interval longer than DecHour can hold is still measured in full.
        const long double seconds = static_cast<long double>(ms / 3'600'000) * 3600 + trial.DecMin * 60
            + trial.DecSec + trial.DecMSec / 1000.0L;
        trial.Intervals[static_cast<std::size_t>(trial.NextPos - 2)] = roundedTo(seconds, 3, separator);
        trial.IntervalMs[static_cast<std::size_t>(trial.NextPos - 2)] = ms;
    }
    ++trial.NextPos;
    trial.LastTime = now;
    return KeyOutcome::Accepted;
}

std::optional<TrialResults> keyUp(TypingTrial& trial, std::string_view separator)
{
    // An abandoned trial ends without figures, even one whose last character
    // was in before its key came up.
    if (trial.Active == 0)
        return std::nullopt;
    if (trial.RefLength < MinimumLength) {
        // Nothing to measure: end such a trial so the next key-down reads the
        // reference line afresh.
        trial.Active = 0;
        trial.NextPos = trial.RefLength;
        return std::nullopt;
    }
    if (trial.NextPos <= trial.RefLength)
        return std::nullopt;
    return computeStatistics(trial, separator);
}

void abandon(TypingTrial& trial)
{
    trial.Active = 0;
}

}  // namespace tastoro
