// Drill lines for a chosen pair or key: on the fixture list and on small
// lists, every line holds the target, at least three times when the words
// allow, a chosen capital as a word's first letter; the line keeps the
// weak-pair line's shape (as long, no word twice, words of the list); and a
// target no word holds gives no line at once.
#include "drill_line.h"
#include "test_support.h"
#include "word_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tastoro::wordlines {
namespace {

using testing_support::splitWords;
using testing_support::utf8;
using Words = std::vector<std::u32string>;

const Words fourLetters{U"вода", U"рука", U"нога", U"зима", U"лето", U"мама", U"папа", U"небо",
                        U"поле", U"гора", U"река", U"луна", U"сова", U"кино", U"окно"};

Words plus(Words words, const Words& more)
{
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

Words fixtureWords()
{
    return readDictionaryWords(testing_support::fixtureDictionary(), Script::Cyrillic);
}

struct DrillCase {
    const char* name;
    Words common;
    Words dictionary;
    std::u32string chosen;
    std::u32string target;  // as counted in the line
    int minTimes;           // in every line
};

void PrintTo(const DrillCase& c, std::ostream* out)
{
    *out << c.name;
}

class DrillLine : public ::testing::TestWithParam<DrillCase> {};

TEST_P(DrillLine, EveryLineHoldsTheTarget)
{
    const DrillCase& c = GetParam();
    const WordPool pool(c.common, c.dictionary, Script::Cyrillic);
    std::set<std::u32string> known(c.common.begin(), c.common.end());
    known.insert(c.dictionary.begin(), c.dictionary.end());
    RandomDrawSource source;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        source.reseed(seed);
        const std::u32string line = makeDrillLine(pool, c.chosen, source);
        SCOPED_TRACE(utf8(line));
        ASSERT_EQ(line.size(), static_cast<std::size_t>(pool.common().fullLineCost() - 1));
        ASSERT_LE(line.size(), 60u);
        EXPECT_GE(drillCount(line, c.target), c.minTimes);
        const Words words = splitWords(line);
        EXPECT_EQ(std::set<std::u32string>(words.begin(), words.end()).size(), words.size()) << "a word twice";
        for (std::u32string word : words) {
            // Only the chosen capital, and only opening a word.
            if (lowerLetter(word[0]) != word[0]) {
                EXPECT_NE(c.target.find(word[0]), std::u32string::npos) << utf8(word);
                word[0] = lowerLetter(word[0]);
            }
            EXPECT_EQ(std::find_if(word.begin(), word.end(), [](char32_t l) { return lowerLetter(l) != l; }),
                      word.end())
                << utf8(word);
            EXPECT_TRUE(known.count(word)) << utf8(word);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, DrillLine,
    ::testing::Values(
        DrillCase{"pair_inside_words", fixtureWords(), {}, U"ст", U"ст", DrillTimes},
        DrillCase{"pair_starting_words", fixtureWords(), {}, U" п", U" п", DrillTimes},
        DrillCase{"pair_ending_words", fixtureWords(), {}, U"а ", U"а ", DrillTimes},
        DrillCase{"rare_pair", fixtureWords(), {}, U"жд", U"жд", DrillTimes},
        DrillCase{"key", fixtureWords(), {}, U"ж", U"ж", DrillTimes},
        // A capital opens words, as in prose.
        DrillCase{"capital_key", fixtureWords(), {}, U"Ш", U"Ш", DrillTimes},
        DrillCase{"capital_pair", fixtureWords(), {}, U"Пр", U"Пр", DrillTimes},
        DrillCase{"capital_after_space", fixtureWords(), {}, U" П", U" П", DrillTimes},
        DrillCase{"capital_yo", plus(fourLetters, {U"ёж", U"ёлка", U"ёрш", U"мёд"}), {}, U"Ё", U"Ё", 3},
        DrillCase{"capital_only_in_rarer_words", fourLetters, {U"щука", U"щека", U"щенок"}, U"Щ", U"Щ", 1},
        // One word holds it: once a line is all the list allows.
        DrillCase{"one_word_holds_it", plus(fourLetters, {U"жираф"}), {}, U"жи", U"жи", 1},
        DrillCase{"one_word_twice", plus(fourLetters, {U"шашка"}), {}, U"ш", U"ш", 2},
        // No common word holds it: the rest of the pool does.
        DrillCase{"only_a_rarer_word", fourLetters, {U"щука", U"щека", U"щенок"}, U"щ", U"щ", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A target no word holds, or none a line of words can hold, gives no line,
// and says so at once rather than trying on: a capital only opens a word,
// and no word of a line is a single letter.
TEST(DrillTarget, NoLineWhenNoWordHoldsIt)
{
    const WordPool pool(fixtureWords(), {}, Script::Cyrillic);
    RandomDrawSource source;
    source.reseed(7);
    for (const std::u32string chosen :
         {U"ъъ", U"5", U",", U"а,", U"  ", U" ", U"", U"ab", U"стс", U"аП", U"ПР", U"Ъ", U"Ы", U"Ab", U"В "})
        EXPECT_EQ(makeDrillLine(pool, chosen, source), U"") << utf8(chosen);
}

TEST(DrillTarget, CountsOverlappingPairs)
{
    EXPECT_EQ(drillCount(U"ааа", U"аа"), 2);
    EXPECT_EQ(drillCount(U"мама папа", U"а "), 1);
    EXPECT_EQ(drillCount(U"а", U"аа"), 0);
}

}  // namespace
}  // namespace tastoro::wordlines
