// Weak-pair lines "как в тексте": on the fixture list, for weak spots with
// and without capitals, signs and digits, every line reads as prose (a
// capital first and after every full stop, a space after every sign, a full
// stop at the end, a comma in every sentence of three words or more, digits
// only when the weak spots hold one, words of the list, at most 60
// characters); and, measured over 1,000 lines, the weak pairs come up at
// least four times as often as in prose lines of the same words made without
// them, the weakest in at least 80 % of the lines.
#include "prose_line.h"
#include "test_support.h"
#include "word_lists.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>

namespace tastoro::wordlines {
namespace {

using testing_support::utf8;
using Words = std::vector<std::u32string>;

const WordPool& fixturePool()
{
    static const WordPool pool(readDictionaryWords(testing_support::fixtureDictionary(), Script::Cyrillic), {},
                               Script::Cyrillic);
    return pool;
}

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// Empty when `line` reads as prose of the pool's words; otherwise what is wrong.
std::string proseProblem(const std::u32string& line, bool digitsWanted)
{
    if (line.empty() || line.size() > 60)
        return "length " + std::to_string(line.size());
    if (line.back() != U'.')
        return "no full stop at the end";
    if (!isUpperLetterOf(line.front(), Script::Cyrillic))
        return "no capital first";
    std::set<std::u32string> known(fixturePool().common().words().begin(), fixturePool().common().words().end());
    std::u32string word;
    int sentenceWords = 0, sentenceCommas = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        const bool last = i + 1 == line.size();
        if (c == U',' || c == U'.') {
            if (!last && line[i + 1] != U' ')
                return "no space after a sign";
            if (i == 0 || line[i - 1] == U' ')
                return "a sign after a space";
        }
        if (c == U'.' && !last && !(i + 2 < line.size() && isUpperLetterOf(line[i + 2], Script::Cyrillic)))
            return "no capital after a full stop";
        if (c == U' ' && (i == 0 || line[i - 1] == U' '))
            return "two spaces";
        if (isDigit(c) && !digitsWanted)
            return "a digit not asked for";
        if (isLowerLetterOf(c, Script::Cyrillic) || isUpperLetterOf(c, Script::Cyrillic)) {
            word += lowerLetter(c);
            if (i > 0 && isUpperLetterOf(c, Script::Cyrillic) && line[i - 1] != U' ')
                return "a capital inside a word";
            if (i > 1 && isUpperLetterOf(c, Script::Cyrillic) && line[i - 2] != U'.')
                return "a capital not opening a sentence";
        } else if (!word.empty()) {
            if (!known.count(word))
                return "no word of the list: " + utf8(word);
            word.clear();
            ++sentenceWords;
        }
        sentenceCommas += c == U',' ? 1 : 0;
        if (c == U'.') {
            if (sentenceWords >= 3 && sentenceCommas == 0)
                return "a sentence without a comma";
            sentenceWords = sentenceCommas = 0;
        }
    }
    if (digitsWanted && std::none_of(line.begin(), line.end(), isDigit))
        return "no digit";
    return {};
}

struct ProseCase {
    const char* name;
    Words weak;
    bool digits;
};

void PrintTo(const ProseCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProseLine : public ::testing::TestWithParam<ProseCase> {};

TEST_P(ProseLine, ReadsAsProse)
{
    const ProseCase& c = GetParam();
    RandomDrawSource source;
    std::size_t shortest = 60;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        source.reseed(seed);
        const std::u32string line = makeProseLine(fixturePool(), c.weak, source);
        EXPECT_EQ(proseProblem(line, c.digits), "") << utf8(line);
        shortest = std::min(shortest, line.size());
    }
    // Room is kept for the signs, not more: as long as the plain line, give
    // or take a sign the words could not use.
    EXPECT_GE(shortest, 54u);
}

INSTANTIATE_TEST_SUITE_P(
    WeakSpots, ProseLine,
    ::testing::Values(
        ProseCase{"none", {}, false},
        ProseCase{"letters_only", {U"жд", U"ц ", U"шк", U" э", U"хо", U"ще", U"ль", U"ры", U"зд", U"ю "}, false},
        ProseCase{"capitals_and_signs", {U"Пр", U"а,", U"о.", U" Т", U", ", U". ", U"жд", U"хо", U"ль", U"ры"}, false},
        ProseCase{"a_digit_pair", {U"жд", U"17", U"хо", U"ль"}, true},
        ProseCase{"a_digit_at_a_word_end", {U"7 ", U"жд"}, true},
        ProseCase{"a_digit_at_a_word_start", {U" 3", U"жд"}, true},
        ProseCase{"a_digit_before_a_sign", {U"5,", U"жд"}, true},
        // Beyond the ten the line leans on, a digit places nothing.
        ProseCase{"a_digit_past_the_tenth",
                  {U"жд", U"ц ", U"шк", U" э", U"хо", U"ще", U"ль", U"ры", U"зд", U"ю ", U"12"},
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProseWordPairs, SignsAndCapitalsBecomeWordPairs)
{
    EXPECT_EQ(wordPairsOf({U"а,", U"о.", U"Пр", U" Т", U", ", U". ", U"17", U"жд"}),
              (Words{U"а ", U"о ", U" п", U"пр", U" т", U"жд"}));
}

// The measured share: every pair of the line counted, signs and capitals
// as they are.
constexpr int Lines = 1000;

struct Tally {
    double share = 0;
    double withWeakest = 0;
};

Tally tally(const Words& weak, const Words& askedFor, std::uint64_t seed)
{
    const std::set<std::u32string> weakSet(weak.begin(), weak.end());
    RandomDrawSource source;
    source.reseed(seed);
    long pairs = 0, weakPairs = 0, withWeakest = 0;
    for (int n = 0; n < Lines; ++n) {
        const std::u32string line = makeProseLine(fixturePool(), askedFor, source);
        for (std::size_t i = 0; i + 1 < line.size(); ++i, ++pairs)
            weakPairs += weakSet.count(line.substr(i, 2)) ? 1 : 0;
        withWeakest += line.find(weak.front()) != std::u32string::npos ? 1 : 0;
    }
    return {static_cast<double>(weakPairs) / static_cast<double>(pairs), static_cast<double>(withWeakest) / Lines};
}

class ProseShare : public ::testing::TestWithParam<ProseCase> {};

TEST_P(ProseShare, WeakPairsComeUpFarMoreOften)
{
    const Words& weak = GetParam().weak;
    const Tally weighted = tally(weak, weak, 20240501);
    const Tally even = tally(weak, {}, 20240501);
    const double ratio = weighted.share / even.share;
    std::cout << GetParam().name << ": weak pairs " << weighted.share * 100 << " % of pairs against "
              << even.share * 100 << " % (" << ratio << " times); weakest in " << weighted.withWeakest * 100
              << " % of lines\n";
    EXPECT_GE(ratio, 4.0);
    EXPECT_GE(weighted.withWeakest, 0.8);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, ProseShare,
    ::testing::Values(
        ProseCase{"comma_weakest", {U"а,", U"жд", U"Пр", U"ц ", U"о.", U" э", U"хо", U"ще", U"ль", U"ры"}, false},
        ProseCase{"capital_weakest", {U"Пр", U"жд", U"а,", U"шк", U" э", U"хо", U"ще", U"ль", U"ры", U"зд"}, false},
        ProseCase{"stop_weakest", {U"о.", U"ц ", U"жд", U" Т", U"шк", U"хо", U"ще", U"ль", U"ры", U"зд"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tastoro::wordlines
