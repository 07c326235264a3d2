#include "typing_trial.h"

#include "number_text.h"
#include "statistics.h"

#include <cstdlib>

namespace tastoro {

namespace {

// Shortest line with an interval to measure.
constexpr std::int32_t MinimumLength = 2;

// Longest a key is taken to wait in the queue before the program handles it:
// far beyond any stall a person would type through.
constexpr std::int64_t MaxQueueDelayMs = 60'000;

// Half the range of the 32-bit event clock: differences beyond it read as
// running backwards.
constexpr std::int64_t HalfEventRange = std::int64_t{1} << 31;

// The interval from the previous acceptance to this keystroke, in whole
// milliseconds. Event time stamps tell when the keys were struck, so a pause
// of the program, with keys waiting in its queue, moves no interval; they are
// used only when both ends have one, never mixed with the processing clock.
//
// Each key is handled some delay d >= 0 after its event, so the event
// interval equals the processing interval - d(this key) + d(previous key):
// shorter by any amount when this key waited, longer only by as long as the
// previous key waited. Stamps that run backwards, or that put the keys
// further apart than the processing interval plus MaxQueueDelayMs, cannot
// both be right (another clock, a restarted server). Nor can stamps across a
// processing interval so long that it may hide a whole wrap of the counter.
// The processing clock times such intervals instead.
std::int64_t intervalMs(const TypingTrial& trial, const KeyTime& time)
{
    const std::int64_t processed = std::llabs(time.processed - trial.LastTime);
    if (!time.event || !trial.LastEventTime || processed + MaxQueueDelayMs >= HalfEventRange)
        return processed;
    // Unsigned arithmetic is modulo 2^32, so a wrap between the two stamps
    // comes out right.
    const std::int64_t event = static_cast<std::uint32_t>(*time.event - *trial.LastEventTime);
    if (event >= HalfEventRange || event > processed + MaxQueueDelayMs)
        return processed;
    return event;
}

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

KeyOutcome keyPress(TypingTrial& trial, char32_t character, KeyTime time, std::string_view separator)
{
    if (trial.Active != 1)
        return KeyOutcome::Ignored;
    if (trial.RefLength < MinimumLength || trial.NextPos > trial.RefLength)
        return KeyOutcome::Refused;
    if (trial.RefText[static_cast<std::size_t>(trial.NextPos - 1)] != character)
        return KeyOutcome::Refused;

    if (trial.NextPos > 1) {
        const std::int64_t ms = intervalMs(trial, time);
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
    trial.LastTime = time.processed;
    trial.LastEventTime = time.event;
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
