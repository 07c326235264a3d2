// Which words may stand in a line at all, and the two tiers of a pool: what a
// word list holds beside words (single letters, abbreviations, Roman
// numerals, letters without a vowel) never appears, even when a weak pair is
// only in such an entry; the rest of the dictionary comes in only for a pair
// no common word holds; and the common words a running text yields.
#include "test_support.h"
#include "word_line.h"
#include "word_lists.h"
#include "word_pool.h"

#include <gtest/gtest.h>

#include <set>

namespace tastoro::wordlines {
namespace {

using testing_support::splitWords;
using testing_support::utf8;
using Words = std::vector<std::u32string>;

struct Entry {
    std::u32string_view word;
    Script script;
    bool plain;
};

void PrintTo(const Entry& e, std::ostream* out)
{
    *out << utf8(e.word);
}

class PlainWord : public ::testing::TestWithParam<Entry> {};

TEST_P(PlainWord, OnlyWordsATypistWrites)
{
    EXPECT_EQ(isPlainWord(GetParam().word, GetParam().script), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PlainWord,
    ::testing::Values(
        // Single letters, even those that are words.
        Entry{U"j", Script::Latin, false}, Entry{U"a", Script::Latin, false}, Entry{U"в", Script::Cyrillic, false},
        Entry{U"я", Script::Cyrillic, false},
        // Abbreviations and letter strings without a vowel.
        Entry{U"jr", Script::Latin, false}, Entry{U"ck", Script::Latin, false}, Entry{U"mrs", Script::Latin, false},
        Entry{U"rpm", Script::Latin, false}, Entry{U"млн", Script::Cyrillic, false},
        Entry{U"км", Script::Cyrillic, false}, Entry{U"вс", Script::Cyrillic, false},
        // Roman numerals, and words made of the same letters.
        Entry{U"ii", Script::Latin, false}, Entry{U"xiv", Script::Latin, false}, Entry{U"lix", Script::Latin, false},
        Entry{U"clxvii", Script::Latin, false}, Entry{U"civil", Script::Latin, true},
        Entry{U"ill", Script::Latin, true}, Entry{U"mix", Script::Latin, true}, Entry{U"vivid", Script::Latin, true},
        // Words: y is a vowel in English; another script or a capital is not a word here.
        Entry{U"my", Script::Latin, true}, Entry{U"rhythm", Script::Latin, true}, Entry{U"of", Script::Latin, true},
        Entry{U"ёж", Script::Cyrillic, true}, Entry{U"он", Script::Cyrillic, true}, Entry{U"ёж", Script::Latin, false},
        Entry{U"Jr", Script::Latin, false}, Entry{U"", Script::Latin, false}),
    [](const auto& info) { return std::to_string(info.index); });

const Words badEntries{U"j", U"e", U"b", U"jr", U"ck", U"mrs", U"xiv", U"ii", U"xx", U"cc"};
const Words goodWords{U"back",  U"ground", U"agave", U"jump",  U"jar",   U"jeep",  U"check", U"duck",  U"six",
                      U"mixer", U"river",  U"stone", U"house", U"water", U"light", U"green", U"table", U"paper",
                      U"music", U"dream",  U"ocean", U"piano", U"money", U"beach", U"bread", U"cloud"};

// The weak pairs are those of the bad entries; whatever tier the bad entries
// are in, lines are made of words and reach as far as those allow.
TEST(PoolLines, BadEntriesNeverAppear)
{
    Words all = badEntries;
    all.insert(all.end(), goodWords.begin(), goodWords.end());
    const Words pairs{U"jr", U"ck", U" j", U"e ", U"xi", U"ii", U"xx", U"cc", U"rs", U"iv"};
    const std::set<std::u32string> bad(badEntries.begin(), badEntries.end());
    for (const WordPool& pool : {WordPool(all, all, Script::Latin), WordPool(goodWords, all, Script::Latin),
                                 WordPool({}, all, Script::Latin)}) {
        RandomDrawSource source;
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            source.reseed(seed);
            const std::u32string line = makeWordLine(pool, pairs, source);
            SCOPED_TRACE(utf8(line));
            EXPECT_EQ(line.size(), 60u);
            for (const std::u32string& word : splitWords(line))
                EXPECT_FALSE(bad.count(word)) << utf8(word);
        }
    }
}

// "ощ" is in no common word: a rare word brings it, and only it is rare.
TEST(PoolLines, RestOnlyForAPairNoCommonWordHolds)
{
    const Words common{U"вода", U"рука", U"нога", U"зима", U"лето", U"мама", U"папа", U"небо", U"поле",
                       U"гора", U"река", U"луна", U"сова", U"кино", U"окно", U"дом",  U"кот",  U"лес"};
    const Words rest{U"щука", U"роща", U"водами", U"руками", U"ногами"};
    Words dictionary = common;
    dictionary.insert(dictionary.end(), rest.begin(), rest.end());
    const WordPool pool(common, dictionary, Script::Cyrillic);
    ASSERT_EQ(pool.rest().words(), rest);
    const Words pairs{U"ощ", U"ам", U"од", U"ук", U"ог", U"им", U"ет", U"ма", U"па", U"не"};
    RandomDrawSource source;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        source.reseed(seed);
        const std::u32string line = makeWordLine(pool, pairs, source);
        SCOPED_TRACE(utf8(line));
        const Words words = splitWords(line);
        EXPECT_EQ(words.front(), U"роща");
        EXPECT_EQ(std::set<std::u32string>(words.begin(), words.end()).size(), words.size());
        for (std::size_t i = 1; i < words.size(); ++i)
            EXPECT_NE(std::find(common.begin(), common.end(), words[i]), common.end()) << utf8(words[i]);
    }
}

struct TextCase {
    const char* name;
    std::string_view text;
    Words expected;
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name;
}

class CommonTextWords : public ::testing::TestWithParam<TextCase> {};

// The dictionary is "кот дом лес море тыс руб ёж Москва"; words twice or more.
TEST_P(CommonTextWords, LowercaseTwiceAndListed)
{
    const Words dictionary{U"кот", U"дом", U"лес", U"море", U"тыс", U"руб", U"ёж", U"москва"};
    EXPECT_EQ(commonTextWords(GetParam().text, dictionary, Script::Cyrillic), GetParam().expected)
        << utf8(commonTextWords(GetParam().text, dictionary, Script::Cyrillic));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CommonTextWords,
    ::testing::Values(TextCase{"most_frequent_first", "лес кот, кот! «кот» лес", {U"кот", U"лес"}},
                      TextCase{"once_is_not_common", "кот дом кот", {U"кот"}},
                      TextCase{"abbreviations_with_a_full_stop", "5 тыс. руб. и 7 тыс. руб. кот... кот.", {}},
                      TextCase{"capitals_not_counted", "Москва, Москва! Кот кот", {}},
                      TextCase{"unlisted_words", "котик котик мор мор ёж ёж", {U"ёж"}},
                      TextCase{"bad_utf8_line_skipped", "кот\n\xD0\xBA\xD0 дом дом\nкот", {U"кот"}},
                      TextCase{"ties_in_order_of_first_use", "дом\nлес\nлес\nдом", {U"дом", U"лес"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tastoro::wordlines
