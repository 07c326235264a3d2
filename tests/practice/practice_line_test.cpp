// The practice pool and the drawing rules of a practice line, on scripted
// draws.
#include "random_line.h"
#include "scripted_draws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tastoro {
namespace {

using testing_support::ScriptedDraws;

// Pool entries (counted from 0) used below.
constexpr int Space = 0, LastSpace = 104, Yi = 6 /* й */, Ef = 7 /* ф */, Ya = 8 /* я */;

TEST(CharPool, HoldsTheWeightedLettersBetweenSpaces)
{
    const CharPool pool = makeCharPool();
    for (int i : {0, 1, 2, 3, 4, 5, 95, 96, 100, 104})
        EXPECT_EQ(pool[static_cast<std::size_t>(i)], U' ') << i;
    EXPECT_EQ(std::count(pool.begin(), pool.end(), U' '), 16);
    EXPECT_EQ(pool[6], U'й');
    EXPECT_EQ(pool[94], U'х');

    std::map<char32_t, int> entries;
    for (char32_t c : pool)
        ++entries[c];
    const std::map<char32_t, int> expected = {
        {U' ', 16}, {U'й', 1}, {U'ф', 1}, {U'я', 1}, {U'ц', 2}, {U'ы', 2}, {U'ч', 2}, {U'у', 3}, {U'в', 3},
        {U'с', 3},  {U'к', 4}, {U'е', 4}, {U'а', 4}, {U'п', 4}, {U'м', 4}, {U'и', 4}, {U'н', 4}, {U'г', 4},
        {U'р', 4},  {U'о', 4}, {U'т', 4}, {U'ь', 4}, {U'ш', 3}, {U'л', 3}, {U'б', 3}, {U'щ', 2}, {U'д', 2},
        {U'ю', 2},  {U'з', 2}, {U'ж', 2}, {U'х', 2}, {U'э', 1}, {U'ъ', 1},
    };
    EXPECT_EQ(entries, expected);
}

struct RuleCase {
    const char* name;
    std::vector<int> script;
    std::u32string expectedStart;
};

const RuleCase Rules[] = {
    {"firstCharacterNoSpace", {Yi, Ef}, U"йф"},
    {"firstSpaceRedrawn", {Space, LastSpace, Yi, Ef}, U"йф"},
    // The fourth draw is taken even if it is a space.
    {"firstSpaceKeptAfterFourDraws", {Space, 1, 2, 3, Yi, Ef}, U" й"},
    // Three spaces then a letter: the letter is the fourth draw.
    {"firstLetterOnFourthDraw", {Space, 1, 2, Ya, Ya}, U"яя"},
    // The second character is never compared with the first.
    {"secondMayRepeatFirst", {Yi, Yi, Ef}, U"ййф"},
    // A repeat is re-drawn once; the re-draw is kept even if it repeats.
    {"repeatRedrawnOnce", {Yi, Ef, Ef, Ya, Ya, Ya}, U"йфяя"},
    {"repeatRedrawKeptEvenIfSame", {Yi, Ef, Ef, Ef, Ya}, U"йффя"},
    {"spacesAreCharactersToo", {Yi, Space, 5, 96, Ef}, U"й  ф"},
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.name;
}

class PracticeLineRules : public testing::TestWithParam<RuleCase> {};

TEST_P(PracticeLineRules, DrawsAsScripted)
{
    const RuleCase& c = GetParam();
    ScriptedDraws draws(c.script);
    const std::u32string line = makePracticeLine(makeCharPool(), draws, 1234);
    EXPECT_EQ(line.substr(0, c.expectedStart.size()), c.expectedStart);
    EXPECT_EQ(line.size(), 60u);
    EXPECT_EQ(line.back(), U'.');
    EXPECT_EQ(draws.lastRange, CharPoolSize);
    EXPECT_EQ(draws.seeds, (std::vector<std::uint64_t>{1234}));
    EXPECT_EQ(draws.seededAfterDraws, 0);  // re-seeded before the first draw
}

INSTANTIATE_TEST_SUITE_P(Rules, PracticeLineRules, testing::ValuesIn(Rules),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PracticeLine, ASpaceMayStandDirectlyBeforeTheFullStop)
{
    std::vector<int> script{Yi};
    for (int i = 0; i < 58; ++i)
        script.push_back(i % 2 ? Space : Ef);  // alternate: no repeats
    ScriptedDraws draws(script);
    const std::u32string line = makePracticeLine(makeCharPool(), draws, 1);
    EXPECT_EQ(line.substr(57), U"ф .");
    EXPECT_EQ(draws.draws, 59);
}

TEST(PracticeLine, TheSameSeedGivesTheSameLine)
{
    RandomDrawSource a, b;
    const CharPool pool = makeCharPool();
    EXPECT_EQ(makePracticeLine(pool, a, 42), makePracticeLine(pool, b, 42));
    EXPECT_NE(makePracticeLine(pool, a, 42), makePracticeLine(pool, b, 43));
}

}  // namespace
}  // namespace tastoro
