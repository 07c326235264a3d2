#include "typing_trial.h"

#include "statistics.h"

#include <algorithm>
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

// The time from one keystroke to another, in whole milliseconds, and where
// it was read. Event time stamps tell when the keys were struck, so a pause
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
struct Elapsed {
    std::int64_t ms = 0;
    TimeSource source = TimeSource::Clock;
};

Elapsed elapsedMs(ClockMs fromProcessed, std::optional<std::uint32_t> fromEvent, const KeyTime& to)
{
    const std::int64_t processed = std::llabs(to.processed - fromProcessed);
    if (!to.event || !fromEvent || processed + MaxQueueDelayMs >= HalfEventRange)
        return {processed, TimeSource::Clock};
    // Unsigned arithmetic is modulo 2^32, so a wrap between the two stamps
    // comes out right.
    const std::int64_t event = static_cast<std::uint32_t>(*to.event - *fromEvent);
    if (event >= HalfEventRange || event > processed + MaxQueueDelayMs)
        return {processed, TimeSource::Clock};
    return {event, TimeSource::EventStamp};
}

void noteRefusal(TypingTrial& trial, char32_t character, const KeyTime& time)
{
    const std::int32_t position = trial.NextPos - 1;
    const std::int64_t at
        = trial.NextPos > 1 ? trial.ElapsedMs + elapsedMs(trial.LastTime, trial.LastEventTime, time).ms : 0;
    trial.Journal.refusals.push_back({position, trial.RefText[static_cast<std::size_t>(position)], character, at});
}

// The key of an accepted character: a new key goes down, unless it is one
// already down repeating itself. A key still down when the next one is
// struck overlaps it.
void noteAcceptedKey(TypingTrial& trial, std::int32_t index, const KeyTime& time)
{
    bool repeat = false;
    for (const HeldKey& held : trial.HeldKeys) {
        if (held.key == time.key && time.key != 0)
            repeat = true;
        else if (held.index == index - 1)
            trial.Journal.keys[static_cast<std::size_t>(held.index)].overlapsNext = true;
    }
    if (time.key != 0 && !repeat)
        trial.HeldKeys.push_back({time.key, index, time});
}

}  // namespace

bool keyDown(TypingTrial& trial, std::u32string_view referenceLine)
{
    if (trial.Active)
        return false;
    trial.Active = true;
    trial.RefText.assign(referenceLine);
    trial.RefLength = static_cast<std::int32_t>(trial.RefText.size());
    trial.NextPos = 1;
    const std::size_t intervals = trial.RefLength > 0 ? static_cast<std::size_t>(trial.RefLength - 1) : 0;
    trial.Intervals.resize(intervals);
    trial.Deviations.resize(intervals);
    trial.IntervalMs.assign(intervals, 0);
    trial.Journal.keys.assign(static_cast<std::size_t>(std::max<std::int32_t>(trial.RefLength, 0)), JournalKey{});
    trial.Journal.refusals.clear();
    trial.HeldKeys.clear();
    trial.ElapsedMs = 0;
    return true;
}

KeyOutcome keyPress(TypingTrial& trial, char32_t character, KeyTime time)
{
    if (!trial.Active)
        return KeyOutcome::Ignored;
    if (trial.RefLength < MinimumLength || trial.NextPos > trial.RefLength)
        return KeyOutcome::Refused;
    if (trial.RefText[static_cast<std::size_t>(trial.NextPos - 1)] != character) {
        noteRefusal(trial, character, time);
        return KeyOutcome::Refused;
    }

    if (trial.NextPos > 1) {
        const Elapsed elapsed = elapsedMs(trial.LastTime, trial.LastEventTime, time);
        const std::int64_t ms = elapsed.ms;
        trial.ElapsedMs += ms;
        trial.Journal.keys[static_cast<std::size_t>(trial.NextPos - 1)].source = elapsed.source;
        // Division rounds correctly: the double nearest to the seconds,
        // which is also what their three-decimal text reads back as.
        trial.Intervals[static_cast<std::size_t>(trial.NextPos - 2)] = static_cast<double>(ms) / 1000;
        trial.IntervalMs[static_cast<std::size_t>(trial.NextPos - 2)] = ms;
    }
    noteAcceptedKey(trial, trial.NextPos - 1, time);
    ++trial.NextPos;
    trial.LastTime = time.processed;
    trial.LastEventTime = time.event;
    return KeyOutcome::Accepted;
}

void keyRelease(TypingTrial& trial, KeyTime time)
{
    if (!trial.Active || time.key == 0)
        return;
    for (auto held = trial.HeldKeys.begin(); held != trial.HeldKeys.end(); ++held) {
        if (held->key != time.key)
            continue;
        trial.Journal.keys[static_cast<std::size_t>(held->index)].holdMs
            = elapsedMs(held->down.processed, held->down.event, time).ms;
        trial.HeldKeys.erase(held);
        return;
    }
}

std::optional<TrialResults> keyUp(TypingTrial& trial, std::string_view separator)
{
    // An abandoned trial ends without figures, even one whose last character
    // was in before its key came up.
    if (!trial.Active)
        return std::nullopt;
    if (trial.RefLength < MinimumLength) {
        // Nothing to measure: end such a trial so the next key-down reads the
        // reference line afresh.
        trial.Active = false;
        trial.NextPos = trial.RefLength;
        return std::nullopt;
    }
    if (trial.NextPos <= trial.RefLength)
        return std::nullopt;
    TrialResults results = computeStatistics(trial, separator);
    TrialRecord& record = results.record;
    record.line = trial.RefText;
    record.intervalsMs = trial.IntervalMs;
    record.end = record.figures->end;
    record.journal = trial.Journal;
    return results;
}

void abandon(TypingTrial& trial)
{
    trial.Active = false;
}

}  // namespace tastoro
