// Medians and deviations taken in place agree with a sorted copy, on both
// sides of the size from which a small range of values is counted, for odd
// and even counts, and for values too large to count.
#include "median.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace tastoro {
namespace {

// Takes its argument by value, so sorting leaves the caller's order alone. Needs at least one
// value, since the even branch reads the element before the middle.
double sortedMedian(std::vector<std::int32_t> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // The cast makes the sum a double, so large values cannot overflow and the half is kept: 3 and
    // 4 give 3.5.
    return n % 2 ? values[n / 2] : (static_cast<double>(values[n / 2 - 1]) + values[n / 2]) / 2;
}

struct MedianCase {
    const char* name;
    std::size_t size;
    // Both bounds are inclusive, so equal ones make every value the same.
    std::int32_t lowest;
    std::int32_t highest;
};

void PrintTo(const MedianCase& c, std::ostream* out)
{
    *out << c.name;
}

class Median : public ::testing::TestWithParam<MedianCase> {};

TEST_P(Median, AgreesWithASortedCopy)
{
    const MedianCase& c = GetParam();
    // Seeding with the size repeats the same draws on each run, so a failure can be reproduced.
    std::mt19937 random(static_cast<std::uint32_t>(c.size));
    for (int round = 0; round < 20; ++round) {
        std::vector<std::int32_t> values(c.size);
        std::uniform_int_distribution<std::int32_t> pick(c.lowest, c.highest);
        for (std::int32_t& v : values)
            v = round % 2 ? pick(random) : std::min(pick(random), pick(random));  // skewed, as intervals are
        const double median = sortedMedian(values);
        // Deviations are held doubled, to stay whole when the median ends in .5: 5 against 3.5 is
        // stored as 3, and the halving below restores 1.5.
        std::vector<std::int32_t> deviations;
        for (std::int32_t v : values)
            deviations.push_back(static_cast<std::int32_t>(std::lround(std::abs(2 * v - 2 * median))));
        const double deviation = sortedMedian(deviations) / 2;

        std::vector<std::int32_t> work = values;
        // Exact equality works because medians are multiples of 1/2 and deviations of 1/4, which
        // doubles hold exactly.
        ASSERT_EQ(medianInPlace(work), median);
        // Refilled because the call above may have reordered the values.
        work = values;
        ASSERT_EQ(medianAbsoluteDeviationInPlace(work, median), deviation);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Median,
                         ::testing::Values(MedianCase{"few_odd", 2047, 0, 3000}, MedianCase{"few_even", 2046, 0, 3000},
                                           MedianCase{"counted_even", 2048, 0, 3000},
                                           MedianCase{"counted_odd", 9001, 40, 3000},
                                           MedianCase{"counted_one_value", 4096, 120, 120},
                                           MedianCase{"counted_top_of_the_range", 5000, 8000, 8191},
                                           MedianCase{"too_large_to_count", 5000, 0, 86'400'000},
                                           MedianCase{"just_too_large", 5001, 8100, 8192}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tastoro
