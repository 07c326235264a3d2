// The keyboard's timing step, read from intervals of trials typed on
// keyboards with a known step, and the arrhythmia floor it sets.
#include "timing_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace tastoro {
namespace {

// Intervals of a typist striking keys 60 to 400 ms apart, read by a keyboard
// that reports at multiples of `stepMs`; then each interval moved by up to
// `jitterMs` either way, and `strays` of them replaced by any value.
std::vector<std::int64_t> steppedIntervals(std::uint32_t seed, std::size_t count, std::int64_t stepMs,
                                           std::int64_t jitterMs, std::size_t strays = 0)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> gap(60, 400);
    std::uniform_int_distribution<std::int64_t> jitter(-jitterMs, jitterMs);
    std::uniform_int_distribution<std::int64_t> anyMs(40, 600);
    std::vector<std::int64_t> intervals;
    double struck = gap(random);
    auto read = [&] { return static_cast<std::int64_t>(std::floor(struck / static_cast<double>(stepMs))) * stepMs; };
    std::int64_t previous = read();
    for (std::size_t i = 0; i < count; ++i) {
        struck += gap(random);
        const std::int64_t now = read();
        intervals.push_back(now - previous + jitter(random));
        previous = now;
    }
    for (std::size_t i = 0; i < strays; ++i)
        intervals[i * 7 % count] = anyMs(random);
    return intervals;
}

struct StepCase {
    const char* name;
    std::int64_t stepMs, jitterMs;
    std::size_t count, strays;
    std::int64_t expected;
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

const StepCase StepCases[] = {
    {"everyMillisecond", 1, 1, 59, 0, 1},
    {"step8", 8, 1, 59, 0, 8},
    {"step8Exact", 8, 0, 59, 0, 8},
    {"step10", 10, 1, 59, 0, 10},
    {"step16", 16, 1, 59, 0, 16},
    {"step16SomeStrays", 16, 1, 59, 4, 16},
    {"step20", 20, 1, 59, 0, 20},
    {"step32", 32, 1, 59, 0, 32},
    // 3 in 4 whole milliseconds lie within 1 ms of a multiple of 4 anyway.
    {"step4CannotBeTold", 4, 0, 59, 0, 1},
    {"tooFewIntervals", 16, 0, 19, 0, 1},
    {"justEnoughIntervals", 16, 0, 20, 0, 16},
    // With 25 of 59 intervals astray, under 90 % are left near a step.
    {"tooManyStrays", 8, 1, 59, 25, 1},
};

class TimingStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(TimingStepTest, FoundFromItsIntervals)
{
    const StepCase& c = GetParam();
    // Many trials, so that a step found by luck would show.
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        const std::vector<std::int64_t> intervals = steppedIntervals(seed, c.count, c.stepMs, c.jitterMs, c.strays);
        EXPECT_EQ(timingStepMs(intervals), c.expected) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Keyboards, TimingStepTest, testing::ValuesIn(StepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimingStep, NoStepInRandomIntervals)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int64_t> anyMs(30, 900);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<std::int64_t> intervals(59);
        for (std::int64_t& ms : intervals)
            ms = anyMs(random);
        EXPECT_EQ(timingStepMs(intervals), 1) << "trial " << trial;
    }
}

// The floor is the mean error of intervals read with the step: checked
// against intervals between random moments read by a stepped clock.
TEST(TimingStep, NoiseFloor)
{
    for (std::int64_t step : {1, 8, 16}) {
        std::mt19937 random(static_cast<std::uint32_t>(step));
        std::uniform_real_distribution<double> moment(0, 1e6);
        double errorSum = 0;
        const int samples = 200'000;
        const auto q = static_cast<double>(step);
        for (int i = 0; i < samples; ++i) {
            const double a = moment(random), b = moment(random);
            const double read = std::floor(b / q) * q - std::floor(a / q) * q;
            errorSum += std::fabs(read - (b - a));
        }
        EXPECT_NEAR(stepErrorMs(step), errorSum / samples, 0.01 * q) << step << " ms";
    }
    EXPECT_DOUBLE_EQ(stepErrorMs(12), 4);
    EXPECT_DOUBLE_EQ(arrhythmiaFloorPct(12, 200), 2);
    EXPECT_DOUBLE_EQ(arrhythmiaFloorPct(1, 100), 100.0 / 300);
    EXPECT_TRUE(std::isnan(arrhythmiaFloorPct(8, 0)));
}

}  // namespace
}  // namespace tastoro
