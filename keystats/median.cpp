#include "median.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tastoro {

namespace {

// Many values of a small range (intervals, their deviations) are counted
// rather than partitioned: two passes over the values and one over the
// counts, against nth_element's several passes of swaps.
constexpr std::size_t CountedFrom = 2048;
constexpr std::int32_t CountedRange = 8192;

// The values at ranks (total - 1) / 2 and total / 2, from 0, averaged.
template <class Count>
double middleOfCounts(std::span<const Count> countsByValue, std::int64_t total)
{
    const std::int64_t lowRank = (total - 1) / 2;
    const std::int64_t highRank = total / 2;
    double low = NAN;
    std::int64_t seen = 0;
    for (std::size_t value = 0; value < countsByValue.size(); ++value) {
        seen += countsByValue[value];
        if (std::isnan(low) && seen > lowRank)
            low = static_cast<double>(value);
        if (seen > highRank)
            return (low + static_cast<double>(value)) / 2;
    }
    return NAN;  // not reached: the ranks lie below the total
}

}  // namespace

double medianInPlace(std::span<std::int32_t> values)
{
    if (values.empty())
        return NAN;
    if (values.size() >= CountedFrom) {
        const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
        if (*lowest >= 0 && *highest < CountedRange) {
            std::vector<std::int32_t> counts(static_cast<std::size_t>(*highest) + 1);
            for (std::int32_t value : values)
                ++counts[static_cast<std::size_t>(value)];
            return middleOfCounts<std::int32_t>(counts, static_cast<std::int64_t>(values.size()));
        }
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    // nth_element leaves the lower half before `middle`: its largest is the
    // other middle value.
    const std::int32_t below = *std::max_element(values.begin(), middle);
    return (static_cast<double>(below) + *middle) / 2;
}

double medianAbsoluteDeviationInPlace(std::span<std::int32_t> values, double median)
{
    if (values.empty())
        return NAN;
    // Doubled, the median and every deviation from it are whole numbers, so
    // the deviations are exact.
    const auto twiceMedian = static_cast<std::int32_t>(std::lround(2 * median));
    for (std::int32_t& value : values) {
        const std::int32_t d = 2 * value - twiceMedian;
        value = d < 0 ? -d : d;
    }
    return medianInPlace(values) / 2;
}

double medianOfCounts(std::span<const std::int64_t> countsByMs)
{
    std::int64_t total = 0;
    for (std::int64_t count : countsByMs)
        total += count;
    if (total == 0)
        return NAN;
    return middleOfCounts(countsByMs, total);
}

}  // namespace tastoro
