#include "median.h"

#include <algorithm>
#include <cmath>

namespace tastoro {

double medianInPlace(std::span<std::int64_t> values)
{
    if (values.empty())
        return NAN;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return static_cast<double>(*middle);
    // nth_element leaves the lower half before `middle`: its largest is the
    // other middle value.
    const std::int64_t below = *std::max_element(values.begin(), middle);
    return (static_cast<double>(below) + static_cast<double>(*middle)) / 2;
}

double medianAbsoluteDeviationInPlace(std::span<std::int64_t> values, double median)
{
    if (values.empty())
        return NAN;
    // Doubled, the median and every deviation from it are whole numbers, so
    // the deviations are exact.
    const auto twiceMedian = static_cast<std::int64_t>(std::llround(2 * median));
    for (std::int64_t& value : values) {
        const std::int64_t d = 2 * value - twiceMedian;
        value = d < 0 ? -d : d;
    }
    return medianInPlace(values) / 2;
}

}  // namespace tastoro
