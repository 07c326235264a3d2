// The shape of a word line on awkward word lists: its length is the longest
// that whole words allow, never over 60; words are single-spaced, lowercase,
// of the script, and none comes twice.
#include "test_support.h"
#include "word_line.h"
#include "word_lists.h"

#include <gtest/gtest.h>

#include <set>

namespace tastoro::wordlines {
namespace {

using testing_support::utf8;
using Words = std::vector<std::u32string>;

std::u32string letters(char32_t c, std::size_t n)
{
    return std::u32string(n, c);
}

Words split(const std::u32string& line)
{
    Words words;
    std::size_t start = 0;
    while (start <= line.size() && !line.empty()) {
        const std::size_t end = std::min(line.find(U' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

struct ShapeCase {
    const char* name;
    Words words;
    Script script;
    Words pairs;
    std::size_t length;
    std::set<std::u32string> lines;  // every line it may make, when few
};

void PrintTo(const ShapeCase& c, std::ostream* out)
{
    *out << c.name;
}

const Words fourLetters{U"вода", U"рука", U"нога", U"зима", U"лето", U"мама", U"папа", U"небо",
                        U"поле", U"гора", U"река", U"луна", U"сова", U"кино", U"окно"};

class WordLineShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(WordLineShape, FillsAsFarAsWholeWordsAllow)
{
    const ShapeCase& c = GetParam();
    const WordIndex index(c.words, c.script);
    RandomDrawSource source;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        source.reseed(seed);
        const std::u32string line = makeWordLine(index, c.pairs, source);
        SCOPED_TRACE(utf8(line));
        ASSERT_EQ(line.size(), c.length);
        if (!c.lines.empty()) {
            EXPECT_TRUE(c.lines.count(line));
        }
        if (line.empty())
            continue;
        const Words words = split(line);
        EXPECT_EQ(std::set<std::u32string>(words.begin(), words.end()).size(), words.size()) << "a word twice";
        for (const std::u32string& word : words) {
            ASSERT_FALSE(word.empty()) << "a space too many";
            EXPECT_NE(std::find(c.words.begin(), c.words.end(), word), c.words.end());
            for (char32_t ch : word) {
                EXPECT_TRUE(isLowerLetterOf(ch, c.script));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, WordLineShape,
    ::testing::Values(
        ShapeCase{"two_words", {U"кот", U"дом"}, Script::Cyrillic, {U"от"}, 7, {U"кот дом", U"дом кот"}},
        ShapeCase{"one_word", {U"кот"}, Script::Cyrillic, {}, 3, {U"кот"}},
        ShapeCase{"all_too_long", {letters(U'а', 61), letters(U'б', 70)}, Script::Cyrillic, {U"аа"}, 0, {U""}},
        ShapeCase{"one_word_of_sixty", {letters(U'а', 60), U"кот"}, Script::Cyrillic, {U"от"}, 60, {letters(U'а', 60)}},
        // Twelve words of four letters take 59 characters; a thirteenth would pass 60.
        ShapeCase{"no_word_has_a_weak_pair", fourLetters, Script::Cyrillic, {U"щщ", U" щ", U"щ "}, 59, {}},
        // Only 30 + 29 letters fill the line; the weak pair is in the 20-letter words.
        ShapeCase{"exact_fill_beats_weak_pair",
                  {letters(U'а', 30), letters(U'б', 29), letters(U'в', 20), letters(U'г', 20), letters(U'д', 20)},
                  Script::Cyrillic,
                  {U"вв", U"гг"},
                  60,
                  {letters(U'а', 30) + U' ' + letters(U'б', 29), letters(U'б', 29) + U' ' + letters(U'а', 30)}},
        ShapeCase{"words_of_seven",
                  {letters(U'а', 7), letters(U'б', 7), letters(U'в', 7), letters(U'г', 7), letters(U'д', 7),
                   letters(U'е', 7), letters(U'ж', 7), letters(U'з', 7), letters(U'и', 7)},
                  Script::Cyrillic,
                  {U"бб"},
                  55,
                  {}},
        ShapeCase{"foreign_words_never_used",
                  {U"Москва", U"cat", U"кот1", U"что-то", U"ЁЖ", U"ёж"},
                  Script::Cyrillic,
                  {U"ёж"},
                  2,
                  {U"ёж"}},
        ShapeCase{"repeats_in_the_list",
                  {U"кот", U"кот", U"кот", U"дом"},
                  Script::Cyrillic,
                  {U"ко"},
                  7,
                  {U"кот дом", U"дом кот"}},
        ShapeCase{"latin", {U"cat", U"dog", U"кот"}, Script::Latin, {U"at"}, 7, {U"cat dog", U"dog cat"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The pairs come from elsewhere: capitals are lowered, and what cannot be a
// pair of the line is passed over, so "жд" is the weakest here.
TEST(WordLinePairs, OddPairsArePassedOver)
{
    const WordIndex index(readDictionaryWords(testing_support::fixtureDictionary(), Script::Cyrillic),
                          Script::Cyrillic);
    const Words pairs{U"ж", U"  ", U"q ", U"жд!", U"ЖД", U"ы"};
    RandomDrawSource source;
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        source.reseed(seed);
        const std::u32string line = makeWordLine(index, pairs, source);
        EXPECT_NE(split(line).front().find(U"жд"), std::u32string::npos) << utf8(line);
    }
}

}  // namespace
}  // namespace tastoro::wordlines
