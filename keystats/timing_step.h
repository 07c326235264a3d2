// The keyboard's timing step, and the floor it puts under arrhythmia.
//
// Many keyboards report keys only at their polling or scan step: 8 ms at
// 125 Hz (the USB default), 10, 16, 20 or 32 ms on slower or wireless ones.
// A trial's step is the largest candidate q such that at least 90 % of its
// intervals lie within 1 ms of a multiple of q. Whole-millisecond intervals
// fall within 1 ms of a multiple of q by chance 3 times in q (every interval
// for q = 2), so only candidates where chance agreement is at most 3 in 8
// are tried: 2 and 4 ms steps cannot be told from none, and are reported as
// 1 ms like a trial with no step. Under 20 intervals, a chance fit is not
// rare enough either (0.1 % at 10 intervals for q = 8), and the step is 1 ms.
//
// An interval is the difference of two readings, each off by a uniform
// error of up to one step; their difference is triangular on [-q, q], whose
// mean magnitude is q / 3. As arrhythmia (mean deviation / mean interval)
// that is a floor of (q / 3) / mean interval x 100 %.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tastoro {

inline constexpr std::array<std::int64_t, 5> StepCandidatesMs{32, 20, 16, 10, 8};
inline constexpr std::size_t StepNeedsIntervals = 20;

std::int64_t timingStepMs(std::span<const std::int64_t> intervalsMs);

// The mean absolute error of one interval read with this step: q / 3.
double stepErrorMs(std::int64_t stepMs);

// That error as arrhythmia, in percent; NaN when the mean interval is not
// above 0.
double arrhythmiaFloorPct(std::int64_t stepMs, double meanIntervalMs);

}  // namespace tastoro
