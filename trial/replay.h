// Figures of a trial typed earlier, from what is kept of it: the line and
// its intervals in whole milliseconds. The keystrokes are replayed through
// the same engine that measured them, so the texts are exactly those the
// window showed at the time, written with today's decimal separator.
#pragma once

#include "trial_results.h"
#include "typing_trial.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tastoro {

// The longest interval a kept trial can hold. Kept records are read from a
// file that may have been edited by hand: anything longer (or negative) is
// refused, so no sum of intervals can overflow.
constexpr std::int64_t MaxKeptIntervalMs = 24LL * 60 * 60 * 1000;

// `trial` receives the finished record (intervals, deviations, means).
// Nothing is returned for a line shorter than 2 characters, when the number
// of intervals is not one less than the line's length, or when an interval
// is negative or longer than MaxKeptIntervalMs.
std::optional<TrialResults> replayTrial(TypingTrial& trial, std::u32string_view line,
                                        const std::vector<std::int64_t>& intervalsMs, std::string_view separator);

// The figures alone, as numbers; nothing for a record that cannot be replayed.
std::optional<TrialFigures> replayFigures(std::u32string_view line, const std::vector<std::int64_t>& intervalsMs);

}  // namespace tastoro
