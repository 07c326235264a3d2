// The weakness score and the ranking it gives, against a typist whose
// median interval is 100 ms.
#include "weakness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace tastoro {
namespace {

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

struct PairCase {
    const char* pair;  // two ASCII letters
    double medianMs, unevennessPct, errorRate;
    std::int64_t clean, typed;
    double weakness;  // NaN: not ranked
};

PairFigures pairOf(const PairCase& c)
{
    PairFigures pair;
    pair.first = static_cast<char32_t>(c.pair[0]);
    pair.second = static_cast<char32_t>(c.pair[1]);
    pair.timing.typed = c.typed;
    pair.timing.clean = c.clean;
    pair.timing.medianMs = c.medianMs;
    pair.timing.unevennessPct = c.unevennessPct;
    pair.timing.errorRate = c.errorRate;
    pair.timing.tooLittleData = c.clean < EnoughCleanIntervals;
    return pair;
}

// In the order the ranking must give, the pairs left out last.
const PairCase RankedCases[] = {
    {"sl", 200, 0, 0, 20, 20, 2.0},     // twice as slow as usual
    {"er", 80, 0, 0.25, 20, 20, 1.55},  // quick, but wrong one time in four
    {"un", 100, 50, 0, 30, 30, 1.5},    // usual median, very uneven
    {"ev", 100, 50, 0, 20, 20, 1.5},    // the same, typed less often
    {"nj", 120, 0, Nan, 20, 20, 1.2},   // no journal: errors unknown
    {"us", 100, 0, 0, 20, 20, 1.0},     // the typist's usual pace
    {"qu", 70, 10, 0, 20, 20, 0.77},    // quick and fairly even
    {"zr", 0, Nan, 0, 20, 20, 0.0},     // keys struck at once
    {"fw", 400, 100, 1, 4, 40, Nan},    // as bad as can be, but 4 clean
};

TEST(Weakness, ScoresAndOrdering)
{
    KeyStats stats;
    stats.typistMedianMs = 100;
    // Listed in code point order, as the figures come.
    std::vector<PairCase> byPair(std::begin(RankedCases), std::end(RankedCases));
    std::sort(byPair.begin(), byPair.end(),
              [](const PairCase& a, const PairCase& b) { return std::string(a.pair) < std::string(b.pair); });
    for (const PairCase& c : byPair) {
        stats.pairs.push_back(pairOf(c));
        const double score = weaknessScore(stats.pairs.back().timing, stats.typistMedianMs);
        if (std::isnan(c.weakness))
            EXPECT_TRUE(std::isnan(score)) << c.pair;
        else
            EXPECT_NEAR(score, c.weakness, 1e-12) << c.pair;
    }

    std::vector<std::string> expected;
    for (const PairCase& c : RankedCases) {
        if (!std::isnan(c.weakness))
            expected.push_back(c.pair);
    }
    std::vector<std::string> ranked;
    for (const RankedPair& r : rankPairs(stats))
        ranked.push_back({static_cast<char>(r.first), static_cast<char>(r.second)});
    EXPECT_EQ(ranked, expected);
}

TEST(Weakness, NoRankingWithoutATypistMedian)
{
    for (double typistMedianMs : {0.0, Nan}) {
        KeyStats stats;
        stats.typistMedianMs = typistMedianMs;
        stats.pairs.push_back(pairOf(RankedCases[0]));
        EXPECT_TRUE(std::isnan(weaknessScore(stats.pairs[0].timing, typistMedianMs)));
        EXPECT_TRUE(rankPairs(stats).empty());
    }
}

}  // namespace
}  // namespace tastoro
