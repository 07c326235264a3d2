// Medians and median absolute deviations of whole-millisecond samples (from
// 0 to a day, so that twice any of them is still an int32). Both may reorder
// the samples they are given, which is what keeps them linear
// (std::nth_element, or counting when there are many of a small range).
#pragma once

#include <cstdint>
#include <span>

namespace tastoro {

// The middle value; the mean of the two middle values for an even count;
// NaN for no values.
double medianInPlace(std::span<std::int32_t> values);

// The median of |value - median|, where `median` is the values' own median
// as returned above (a whole or half millisecond). Overwrites the values
// with their doubled deviations.
double medianAbsoluteDeviationInPlace(std::span<std::int32_t> values, double median);

// The median of whole milliseconds given as counts: countsByMs[ms] samples
// of each value.
double medianOfCounts(std::span<const std::int64_t> countsByMs);

}  // namespace tastoro
