// Weak pairs in word lines, measured: over 1,000 lines for a fixed history,
// its ten weakest pairs make up at least four times the share of the lines'
// pairs that they have in lines drawn evenly from the same words, and the
// weakest pair is in at least 80 % of the lines. The seed is fixed, so a
// failure is a fault, not bad luck. Also the most frequent pairs of a list.
#include "test_support.h"
#include "word_line.h"
#include "word_lists.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>

namespace tastoro::wordlines {
namespace {

using testing_support::utf8;
using Words = std::vector<std::u32string>;

constexpr int Lines = 1000;

struct Tally {
    double share = 0;        // weak pairs among all pairs of the lines
    double withWeakest = 0;  // lines holding the weakest pair
};

Tally tally(const WordIndex& index, const Words& history, const Words& askedFor, std::uint64_t seed)
{
    const std::set<std::u32string> weak(history.begin(), history.end());
    RandomDrawSource source;
    source.reseed(seed);
    long pairs = 0, weakPairs = 0, linesWithWeakest = 0;
    for (int n = 0; n < Lines; ++n) {
        const std::u32string line = makeWordLine(index, askedFor, source);
        EXPECT_EQ(line.size(), 60u) << utf8(line);
        for (std::size_t i = 0; i + 1 < line.size(); ++i, ++pairs)
            weakPairs += weak.count(line.substr(i, 2)) ? 1 : 0;
        linesWithWeakest += line.find(history.front()) != std::u32string::npos ? 1 : 0;
    }
    return {static_cast<double>(weakPairs) / static_cast<double>(pairs), static_cast<double>(linesWithWeakest) / Lines};
}

struct History {
    const char* name;
    Words pairs;  // weakest first
};

void PrintTo(const History& h, std::ostream* out)
{
    *out << h.name;
}

class WeakPairShare : public ::testing::TestWithParam<History> {};

TEST_P(WeakPairShare, WeakPairsComeUpFarMoreOften)
{
    const WordIndex index(readDictionaryWords(testing_support::fixtureDictionary(), Script::Cyrillic),
                          Script::Cyrillic);
    ASSERT_GT(index.words().size(), 700u);
    const Words& history = GetParam().pairs;

    const Tally weighted = tally(index, history, history, 20240501);
    const Tally even = tally(index, history, {}, 20240501);
    const double ratio = weighted.share / even.share;
    std::cout << GetParam().name << ": weak pairs " << weighted.share * 100 << " % of pairs against "
              << even.share * 100 << " % (" << ratio << " times); weakest in " << weighted.withWeakest * 100
              << " % of lines\n";
    EXPECT_GE(ratio, 4.0);
    EXPECT_GE(weighted.withWeakest, 0.8);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, WeakPairShare,
    ::testing::Values(
        History{"weakest_inside_words", {U"жд", U"ц ", U"шк", U" э", U"хо", U"ще", U"ль", U"ры", U"зд", U"ю "}},
        History{"weakest_ends_words", {U"ц ", U"жд", U"ща", U" ю", U"фо", U"ёл", U"ьс", U"мы", U"уг", U"хв"}},
        History{"weakest_starts_words", {U" щ", U"ых", U"еж", U"ю ", U"цв", U"эт", U"яг", U"ок", U"пл", U"зв"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FrequentCase {
    const char* name;
    Words words;
    int count;
    Words expected;
};

void PrintTo(const FrequentCase& c, std::ostream* out)
{
    *out << c.name;
}

class FrequentPairs : public ::testing::TestWithParam<FrequentCase> {};

// Every pair in a word counts, its boundaries too; ties go in character order.
TEST_P(FrequentPairs, MostFrequentFirst)
{
    const FrequentCase& c = GetParam();
    const Words pairs = frequentPairs(WordIndex(c.words, Script::Cyrillic), c.count);
    EXPECT_EQ(pairs, c.expected) << utf8(pairs);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, FrequentPairs,
    ::testing::Values(FrequentCase{"boundaries_count", {U"аб", U"аба", U"ба"}, 5, {U" а", U"а ", U"аб", U"ба", U" б"}},
                      FrequentCase{"repeats_in_a_word", {U"ааа", U"аб"}, 3, {U" а", U"аа", U"а "}},
                      FrequentCase{"fewer_than_asked", {U"я"}, 10, {U" я", U"я "}},
                      FrequentCase{"foreign_words_ignored", {U"cat", U"Кот", U"ёж"}, 10, {U" ё", U"ж ", U"ёж"}},
                      FrequentCase{"no_words", {}, 10, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tastoro::wordlines
