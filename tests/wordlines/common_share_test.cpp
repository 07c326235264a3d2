// Lines on Debian's real word lists, measured: over 1,000 English and 1,000
// Russian lines for fixed sets of ten weak pairs, the share of the lines'
// words that are in the common-word list (at least 90 %; never more than one
// other word a line), beside the weak pairs' share as in
// WeakPairShare (at least four times that of lines drawn evenly from the
// same words, the weakest pair in at least 80 % of the lines). The lists are
// those the program reads; without them installed the test is skipped.
#include "test_support.h"
#include "word_line.h"
#include "word_lists.h"
#include "word_pool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <unordered_set>

namespace tastoro::wordlines {
namespace {

using testing_support::utf8;
using Words = std::vector<std::u32string>;
namespace fs = std::filesystem;

constexpr int Lines = 1000;

std::string fileText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// As the program reads them (window/common_words.cpp).
std::string fortunes(const fs::path& folder)
{
    std::set<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && !entry.is_symlink() && entry.path().extension() != ".dat")
            files.insert(entry.path());
    std::string text;
    for (const fs::path& file : files)
        text += fileText(file) + "\n";
    return text;
}

struct Lists {
    Words common;
    Words dictionary;
};

std::optional<Lists> realLists(Script script)
{
    const fs::path dictionary
        = script == Script::Latin ? "/usr/share/hunspell/en_US.dic" : "/usr/share/hunspell/ru_RU.dic";
    const fs::path common
        = script == Script::Latin ? "/usr/share/dict/american-english-small" : "/usr/share/games/fortunes/ru";
    if (!fs::exists(dictionary) || !fs::exists(common))
        return std::nullopt;
    Lists lists;
    lists.dictionary = readDictionaryWords(fileText(dictionary), script);
    lists.common = script == Script::Latin ? readDictionaryWords(fileText(common), script)
                                           : commonTextWords(fortunes(common), lists.dictionary, script);
    return lists;
}

struct Tally {
    double commonShare = 0;  // words of the lines in the common list
    double weakShare = 0;    // weak pairs among all pairs of the lines
    double withWeakest = 0;  // lines holding the weakest pair
    long mostRare = 0;       // words not in the common list, in the line with most
};

Tally tally(const WordPool& pool, const std::unordered_set<std::u32string>& common, const Words& history,
            const Words& askedFor)
{
    const std::set<std::u32string> weak(history.begin(), history.end());
    RandomDrawSource source;
    source.reseed(20240501);
    long words = 0, commonWords = 0, pairs = 0, weakPairs = 0, withWeakest = 0, mostRare = 0;
    for (int n = 0; n < Lines; ++n) {
        const std::u32string line = makeWordLine(pool, askedFor, source);
        EXPECT_EQ(static_cast<int>(line.size()) + 1, pool.common().fullLineCost()) << utf8(line);
        std::set<std::u32string> seen;
        long rare = 0;
        for (std::size_t start = 0; start < line.size();) {
            const std::size_t end = std::min(line.find(U' ', start), line.size());
            const std::u32string word = line.substr(start, end - start);
            EXPECT_TRUE(isPlainWord(word, pool.script())) << utf8(line);
            EXPECT_TRUE(seen.insert(word).second) << utf8(line);
            ++words;
            commonWords += common.count(word) ? 1 : 0;
            rare += common.count(word) ? 0 : 1;
            start = end + 1;
        }
        for (std::size_t i = 0; i + 1 < line.size(); ++i, ++pairs)
            weakPairs += weak.count(line.substr(i, 2)) ? 1 : 0;
        withWeakest += line.find(history.front()) != std::u32string::npos ? 1 : 0;
        mostRare = std::max(mostRare, rare);
    }
    return {static_cast<double>(commonWords) / static_cast<double>(words),
            static_cast<double>(weakPairs) / static_cast<double>(pairs), static_cast<double>(withWeakest) / Lines,
            mostRare};
}

struct History {
    const char* name;
    Script script;
    Words pairs;  // weakest first
    // The share of common words to reach: lower when the weakest pair is in
    // no common word, so that every line needs one rarer word.
    double commonGoal = 0.9;
};

void PrintTo(const History& h, std::ostream* out)
{
    *out << h.name;
}

class CommonWordShare : public ::testing::TestWithParam<History> {};

TEST_P(CommonWordShare, MostlyCommonWordsAndWeakPairsStillFarMoreOften)
{
    const History& history = GetParam();
    const std::optional<Lists> lists = realLists(history.script);
    if (!lists)
        GTEST_SKIP() << "the Debian word lists are not installed";
    const WordPool pool(lists->common, lists->dictionary, history.script);
    const std::unordered_set<std::u32string> common(pool.common().words().begin(), pool.common().words().end());

    const Tally weighted = tally(pool, common, history.pairs, history.pairs);
    const Tally even = tally(pool, common, history.pairs, {});
    const double ratio = weighted.weakShare / even.weakShare;
    std::cout << history.name << ": " << pool.common().words().size() << " common words of "
              << pool.common().words().size() + pool.rest().words().size() << "; common words "
              << weighted.commonShare * 100 << " % of the lines' words; weak pairs " << weighted.weakShare * 100
              << " % of pairs against " << even.weakShare * 100 << " % (" << ratio << " times); weakest in "
              << weighted.withWeakest * 100 << " % of lines\n";
    EXPECT_GE(weighted.commonShare, history.commonGoal);
    EXPECT_LE(weighted.mostRare, 1);
    EXPECT_GE(ratio, 4.0);
    EXPECT_GE(weighted.withWeakest, 0.8);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, CommonWordShare,
    ::testing::Values(History{"english_inside_words",
                              Script::Latin,
                              {U"mb", U"y ", U"wh", U" k", U"ex", U"ph", U"oo", U"rk", U"sw", U"ft"}},
                      History{"english_starts_words",
                              Script::Latin,
                              {U" q", U"gh", U"ck", U"z ", U"ei", U"xp", U" j", U"ow", U"nk", U"ly"}},
                      History{"russian_inside_words",
                              Script::Cyrillic,
                              {U"жд", U"ц ", U"шк", U" э", U"хо", U"ще", U"ль", U"ры", U"зд", U"ю "}},
                      History{"russian_ends_words",
                              Script::Cyrillic,
                              {U"ц ", U"жд", U"ща", U" ю", U"фо", U"ёл", U"ьс", U"мы", U"уг", U"хв"}},
                      History{"russian_starts_words",
                              Script::Cyrillic,
                              {U" щ", U"ых", U"еж", U"ю ", U"цв", U"эт", U"яг", U"ок", U"пл", U"зв"}},
                      // "тм", "кш" and "хм" are in no common word: the rest of the
                      // dictionary brings one word a line, at least "тм".
                      History{"russian_rare_weakest_pair",
                              Script::Cyrillic,
                              {U"тм", U"жд", U"ц ", U"кш", U"хо", U"ще", U"ль", U"ры", U"хм", U"ю "},
                              0.85}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tastoro::wordlines
