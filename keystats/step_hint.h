// Whether the last trials seem typed on another keyboard than the profile's
// usual one, told by the keyboard's timing step (timing_step.h).
//
// A hint, not a guess: it speaks only when the profile has a clear usual
// step and each of the last few trials measured one and the same other
// step. A step of 1 ms among the last trials says nothing (a short line
// measures no step on any keyboard), so it never raises the hint; as the
// usual step it does count: a keyboard with no step that suddenly measures
// 8 ms on every line is another keyboard.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tastoro {

// How many of the newest trials must agree on the other step.
inline constexpr std::size_t StepHintRecentTrials = 3;
// How many older trials of the period make a usual step at all.
inline constexpr std::size_t StepHintUsualTrials = 10;
// The share of the older trials the most common step must have to be usual.
inline constexpr double StepHintUsualShare = 0.6;
// The period the usual step is taken over.
inline constexpr int StepHintDays = 30;

struct StepChange {
    std::int64_t usualMs = 0;
    std::int64_t recentMs = 0;
    friend bool operator==(const StepChange&, const StepChange&) = default;
};

// `stepsNewestFirst`: the steps of the profile's trials of the period, the
// newest first. Nothing when there is no change to tell.
std::optional<StepChange> stepChange(std::span<const std::int64_t> stepsNewestFirst);

}  // namespace tastoro
