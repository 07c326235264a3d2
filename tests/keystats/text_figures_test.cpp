// Real text in the figures: a short passage with a capital, a comma, a full
// stop, a digit and spaces, typed five times alike. Every character is a key
// of its own (a capital is not its small letter), every pair across a space
// or a sign is a pair like any other, and a small letter typed where the
// capital was due (Shift missed) is that capital's error. Then the cost of
// Shift, capital against small letter.
#include "kept_trials.h"
#include "key_figures.h"
#include "shift_cost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tastoro {
namespace {

using testing_support::journalled;

// Д а , ␣ 7 ␣ р а з . ␣ О н ␣ д а: interval k (ending at character k + 1)
// is 100 + 10 k ms; "О" is refused once as "о" in every trial.
const std::u32string Passage = U"Да, 7 раз. Он да";
constexpr int Copies = 5;

std::vector<KeptTrial> typedPassage()
{
    std::vector<std::int64_t> intervals;
    for (std::size_t k = 0; k + 1 < Passage.size(); ++k)
        intervals.push_back(100 + 10 * static_cast<std::int64_t>(k));
    std::vector<KeptTrial> trials;
    for (int n = 0; n < Copies; ++n)
        trials.push_back(journalled(Passage, intervals, {{11, U'о'}}));
    return trials;
}

struct TextCase {
    std::u32string what;  // one character: a key; two: a pair
    std::int64_t typed;
    double medianMs;  // over clean intervals
    std::int64_t errors;
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << "U+";
    for (char32_t ch : c.what)
        *out << std::hex << static_cast<std::uint32_t>(ch) << ' ';
}

class TextFigures : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextFigures, EveryCharacterAndPairCounts)
{
    static const KeyStats stats = computeKeyStats(typedPassage());
    const TextCase& c = GetParam();
    const TimingFigures* timing = nullptr;
    for (const KeyFigures& k : stats.keys)
        if (c.what.size() == 1 && k.character == c.what[0])
            timing = &k.timing;
    for (const PairFigures& p : stats.pairs)
        if (c.what.size() == 2 && p.first == c.what[0] && p.second == c.what[1])
            timing = &p.timing;
    ASSERT_NE(timing, nullptr);
    EXPECT_EQ(timing->typed, c.typed);
    EXPECT_EQ(timing->errors, c.errors);
    if (std::isnan(c.medianMs))
        EXPECT_TRUE(std::isnan(timing->medianMs));
    else
        EXPECT_DOUBLE_EQ(timing->medianMs, c.medianMs);
}

INSTANTIATE_TEST_SUITE_P(Passage, TextFigures,
                         ::testing::Values(TextCase{U"д", 5, 230, 0}, TextCase{U"а", 15, 160, 0},  // 100, 160, 240
                                           TextCase{U",", 5, 110, 0}, TextCase{U".", 5, 180, 0},
                                           TextCase{U"7", 5, 130, 0}, TextCase{U" ", 20, 165, 0},  // 120, 140, 190, 220
                                           TextCase{U"О", 5, NAN, 5}, TextCase{U"н", 5, 210, 0},
                                           // Pairs across a capital, a sign, a digit and a space.
                                           TextCase{U"Да", 5, 100, 0}, TextCase{U"да", 5, 240, 0},
                                           TextCase{U"а,", 5, 110, 0}, TextCase{U", ", 5, 120, 0},
                                           TextCase{U" 7", 5, 130, 0}, TextCase{U"7 ", 5, 140, 0},
                                           TextCase{U"з.", 5, 180, 0}, TextCase{U". ", 5, 190, 0},
                                           TextCase{U" О", 5, NAN, 5}, TextCase{U"Он", 5, 210, 0},
                                           TextCase{U"н ", 5, 220, 0}, TextCase{U" д", 5, 230, 0}));

TEST(TextPairs, OnlyPairsOfThePassage)
{
    const KeyStats stats = computeKeyStats(typedPassage());
    for (const PairFigures& p : stats.pairs) {
        const std::u32string pair{p.first, p.second};
        EXPECT_NE(Passage.find(pair), std::u32string::npos);
    }
    EXPECT_EQ(stats.pairs.size(), 15u);  // every pair of the passage is a different one
}

// "Аа Бб …": the capitals 60 ms slower than their small letters on А, 20 ms
// on Б; В has too few capitals to count; Г no small letter.
TEST(ShiftCost, CapitalAgainstSmallLetter)
{
    std::vector<KeptTrial> trials;
    for (int n = 0; n < 6; ++n) {
        trials.push_back(journalled(U" А а", {200, 100, 140}));
        trials.push_back(journalled(U" Б б", {170, 100, 150}));
        trials.push_back(journalled(U" Б б", {170, 100, 150}));
        trials.push_back(journalled(U" Г", {300}));
    }
    trials.push_back(journalled(U" В в", {300, 100, 100}));
    const ShiftCosts costs = shiftCosts(computeKeyStats(trials));
    ASSERT_EQ(costs.letters.size(), 2u);
    EXPECT_EQ(costs.letters[0].letter, U'а');
    EXPECT_DOUBLE_EQ(costs.letters[0].costMs, 60);
    EXPECT_EQ(costs.letters[0].capitals, 6);
    EXPECT_EQ(costs.letters[1].letter, U'б');
    EXPECT_DOUBLE_EQ(costs.letters[1].costMs, 20);
    // Б holds twice as many capitals: the median falls on it.
    EXPECT_DOUBLE_EQ(costs.overallMs, 20);
    EXPECT_TRUE(std::isnan(shiftCosts(computeKeyStats({})).overallMs));
}

TEST(ShiftCost, SmallLetterOfEachCapital)
{
    EXPECT_EQ(smallLetterOf(U'A'), U'a');
    EXPECT_EQ(smallLetterOf(U'Z'), U'z');
    EXPECT_EQ(smallLetterOf(U'Я'), U'я');
    EXPECT_EQ(smallLetterOf(U'Ё'), U'ё');
    EXPECT_EQ(smallLetterOf(U'a'), 0u);
    EXPECT_EQ(smallLetterOf(U','), 0u);
    EXPECT_EQ(smallLetterOf(U'7'), 0u);
    EXPECT_EQ(capitalOf(U'я'), U'Я');
    EXPECT_EQ(capitalOf(U'ё'), U'Ё');
    EXPECT_EQ(capitalOf(U'q'), U'Q');
    EXPECT_EQ(capitalOf(U'Q'), 0u);
}

}  // namespace
}  // namespace tastoro
