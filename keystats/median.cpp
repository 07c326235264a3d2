#include "median.h"

#include <algorithm>
#include <cmath>

namespace tastoro {

double medianInPlace(std::span<std::int32_t> values)
{
    if (values.empty())
        return NAN;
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
    // The values at ranks (total - 1) / 2 and total / 2, from 0.
    const std::int64_t lowRank = (total - 1) / 2;
    const std::int64_t highRank = total / 2;
    double low = NAN;
    std::int64_t seen = 0;
    for (std::size_t ms = 0; ms < countsByMs.size(); ++ms) {
        seen += countsByMs[ms];
        if (std::isnan(low) && seen > lowRank)
            low = static_cast<double>(ms);
        if (seen > highRank)
            return (low + static_cast<double>(ms)) / 2;
    }
    return NAN;  // not reached: the ranks lie below the total
}

}  // namespace tastoro
