// The real generator against the pool's weights. Each line comes from its
// own seed, so the samples at one position are independent; the expected
// frequencies follow the drawing rules exactly (first-character re-draws,
// the uncompared second character, one re-draw of a repeat).
//
// Significance: every check rejects at 0.1 % (chi-square with 32 degrees of
// freedom above 62.49, or a normal score beyond 3.29). The seeds are fixed,
// so a run is reproducible: a failure means the drawing is wrong, not bad luck.
#include "random_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace tastoro {
namespace {

constexpr int Lines = 20'000;
constexpr double ChiSquareCritical32 = 62.487;  // df 32, alpha 0.001
constexpr double NormalCritical = 3.291;        // two-sided, alpha 0.001

// The 33 different characters of the pool and the chance of each per draw.
struct Symbols {
    std::vector<char32_t> chars;
    std::vector<double> p;
    std::map<char32_t, int> index;

    explicit Symbols(const CharPool& pool)
    {
        for (char32_t c : pool) {
            if (!index.count(c)) {
                index[c] = static_cast<int>(chars.size());
                chars.push_back(c);
                p.push_back(0);
            }
            p[static_cast<std::size_t>(index[c])] += 1.0 / CharPoolSize;
        }
    }
    std::size_t size() const { return chars.size(); }
};

using Distribution = std::vector<double>;

Distribution firstPosition(const Symbols& s)
{
    const double space = s.p[static_cast<std::size_t>(s.index.at(U' '))];
    Distribution d(s.size());
    for (std::size_t x = 0; x < s.size(); ++x)
        d[x] = s.chars[x] == U' ' ? std::pow(space, 4) : s.p[x] * (1 + space + space * space + space * space * space);
    return d;
}

// From the third character on: a repeat of the previous one is re-drawn once.
Distribution nextPosition(const Symbols& s, const Distribution& previous)
{
    Distribution d(s.size(), 0.0);
    for (std::size_t c = 0; c < s.size(); ++c)
        for (std::size_t x = 0; x < s.size(); ++x)
            d[x] += previous[c] * (x == c ? s.p[c] * s.p[c] : s.p[x] * (1 + s.p[c]));
    return d;
}

double chiSquare(const std::vector<int>& observed, const Distribution& expected, int samples)
{
    double chi = 0;
    for (std::size_t x = 0; x < observed.size(); ++x) {
        const double e = expected[x] * samples;
        chi += (observed[x] - e) * (observed[x] - e) / e;
    }
    return chi;
}

double normalScore(int hits, double p, int samples)
{
    return (hits - p * samples) / std::sqrt(samples * p * (1 - p));
}

TEST(PracticeDistribution, LinesFollowThePoolWeightsAndTheRedrawRules)
{
    const CharPool pool = makeCharPool();
    const Symbols s(pool);
    RandomDrawSource source;

    // Positions counted from 1; 59 is the last drawn one, before the ".".
    const std::array<int, 4> positions{1, 2, 3, 59};
    std::map<int, std::vector<int>> counts;
    for (int pos : positions)
        counts[pos].assign(s.size(), 0);
    int secondEqualsFirst = 0, thirtiethEqualsPrevious = 0;

    for (int seed = 0; seed < Lines; ++seed) {
        const std::u32string line = makePracticeLine(pool, source, static_cast<std::uint64_t>(seed));
        ASSERT_EQ(line.size(), 60u);
        ASSERT_EQ(line.back(), U'.');
        for (std::size_t i = 0; i + 1 < line.size(); ++i)
            ASSERT_TRUE(s.index.count(line[i])) << "seed " << seed << " position " << i + 1;
        for (int pos : positions)
            ++counts[pos][static_cast<std::size_t>(s.index.at(line[static_cast<std::size_t>(pos - 1)]))];
        secondEqualsFirst += line[1] == line[0];
        thirtiethEqualsPrevious += line[29] == line[28];
    }

    std::map<int, Distribution> expected;
    expected[1] = firstPosition(s);
    expected[2] = s.p;
    Distribution d = s.p;
    for (int pos = 3; pos <= 59; ++pos) {
        d = nextPosition(s, d);
        expected[pos] = d;
    }
    for (int pos : positions)
        EXPECT_LT(chiSquare(counts[pos], expected[pos], Lines), ChiSquareCritical32) << "position " << pos;

    // The second character equals the first as often as two free draws do;
    // later repeats need the draw and the re-draw to agree.
    double pSecond = 0, pThirtieth = 0;
    for (std::size_t c = 0; c < s.size(); ++c) {
        pSecond += expected[1][c] * s.p[c];
        pThirtieth += expected[29][c] * s.p[c] * s.p[c];
    }
    EXPECT_LT(std::fabs(normalScore(secondEqualsFirst, pSecond, Lines)), NormalCritical);
    EXPECT_LT(std::fabs(normalScore(thirtiethEqualsPrevious, pThirtieth, Lines)), NormalCritical);
}

TEST(PracticeDistribution, DrawsCoverTheWholeRangeWithoutBias)
{
    RandomDrawSource source;
    source.reseed(7);
    constexpr int Draws = 105 * 2'000;
    std::vector<int> seen(CharPoolSize, 0);
    for (int i = 0; i < Draws; ++i) {
        const int r = source.draw(CharPoolSize);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, CharPoolSize);
        ++seen[static_cast<std::size_t>(r)];
    }
    double chi = 0;
    for (int count : seen)
        chi += (count - 2000.0) * (count - 2000.0) / 2000.0;
    EXPECT_LT(chi, 153.2);  // df 104, alpha 0.001
}

}  // namespace
}  // namespace tastoro
