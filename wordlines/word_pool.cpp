/*
 * Sorts raw word lists into the two tiers a pool draws from. Both tiers pass through the same
 * plain-word filter before a WordIndex is built on them. The common tier comes first, because the
 * second is the dictionary minus what the first took. commonTextWords prepares a common list from
 * a text, without the plain-word filter, which runs later when a pool is built.
 */
#include "word_pool.h"

#include "word_lists.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

namespace tastoro::wordlines {

namespace {

// A numeral of i, v, x, l and c written the one usual way (iv, not iiii).
bool isRomanNumeral(std::u32string_view word)
{
    // Reads the letters as a numeral, writes the total back the usual way and compares: "iiii"
    // gives 4, written "iv", so it is no numeral. "civil" gives 100-1+5-1+50 = 153, written
    // "cliii", so it stays a word.
    if (word.empty() || word.find_first_not_of(U"ivxlc") != std::u32string_view::npos)
        return false;
    const auto value = [](char32_t c) {
        switch (c) {
        case U'i':
            return 1;
        case U'v':
            return 5;
        case U'x':
            return 10;
        case U'l':
            return 50;
        default:
            return 100;
        }
    };
    int total = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const int here = value(word[i]);
        total += i + 1 < word.size() && value(word[i + 1]) > here ? -here : here;
    }
    static constexpr std::array<std::pair<int, std::u32string_view>, 9> parts{{
        {100, U"c"},
        {90, U"xc"},
        {50, U"l"},
        {40, U"xl"},
        {10, U"x"},
        {9, U"ix"},
        {5, U"v"},
        {4, U"iv"},
        {1, U"i"},
    }};
    std::u32string written;
    // Needs the parts in falling order, as each takes all it can from what is left.
    for (const auto& [amount, letters] : parts)
        for (; total >= amount; total -= amount)
            written += letters;
    return total == 0 && written == word;
}

// The views in leaveOut must outlive the call.
std::vector<std::u32string> plainOnly(const std::vector<std::u32string>& words, Script script,
                                      const std::unordered_set<std::u32string_view>& leaveOut = {})
{
    std::vector<std::u32string> kept;
    kept.reserve(words.size());
    for (const std::u32string& word : words)
        if (isPlainWord(word, script) && !leaveOut.count(word))
            kept.push_back(word);
    return kept;
}

WordIndex commonTier(const std::vector<std::u32string>& common, const std::vector<std::u32string>& dictionary,
                     Script script)
{
    std::vector<std::u32string> words = plainOnly(common, script);
    // The fallback looks at the filtered list, so a common list of just "jr" and "xiv" counts as
    // empty too.
    return WordIndex(words.empty() ? plainOnly(dictionary, script) : words, script);
}

WordIndex restTier(const WordIndex& common, const std::vector<std::u32string>& dictionary, Script script)
{
    const std::unordered_set<std::u32string_view> taken(common.words().begin(), common.words().end());
    return WordIndex(plainOnly(dictionary, script, taken), script);
}

}  // namespace

bool isPlainWord(std::u32string_view word, Script script)
{
    if (word.size() < 2)
        return false;
    bool vowel = false;
    for (char32_t c : word) {
        if (!isLowerLetterOf(c, script))
            return false;
        vowel = vowel || isVowelOf(c, script);
    }
    // The vowel test alone would let "xiv" through, since i is a vowel.
    return vowel && !(script == Script::Latin && isRomanNumeral(word));
}

std::vector<std::u32string> onlyListed(const std::vector<std::u32string>& words,
                                       const std::vector<std::u32string>& list)
{
    // The set serves lookup only; order and repeats come from `words`, which keeps commonTextWords
    // sorted by frequency.
    const std::unordered_set<std::u32string_view> listed(list.begin(), list.end());
    std::vector<std::u32string> kept;
    for (const std::u32string& word : words)
        if (listed.count(word))
            kept.push_back(word);
    return kept;
}

std::vector<std::u32string> commonTextWords(std::string_view utf8Text, const std::vector<std::u32string>& dictionary,
                                            Script script)
{
    return onlyListed(frequentTextWords(utf8Text, script, CommonTextTimes), dictionary);
}

// restTier reads common_, so common_ must stay declared before rest_: members are initialised in
// declaration order.
WordPool::WordPool(const std::vector<std::u32string>& common, const std::vector<std::u32string>& dictionary,
                   Script script)
    : common_(commonTier(common, dictionary, script)), rest_(restTier(common_, dictionary, script))
{}

}  // namespace tastoro::wordlines
