// The words a line is made of, in two tiers. Common words (a list of the
// words people use most) fill the line; the rest of a spelling dictionary is
// drawn only for a weak pair that no common word holds, so a rare pair still
// gets practised while the line stays one of everyday words.
//
// Both tiers hold plain words only. Word lists keep, beside words, single
// letters ("j"), abbreviations ("jr", "ck", "млн") and Roman numerals ("xiv"),
// none of which a typist writes as a word.
#pragma once

#include "word_index.h"

#include <string>
#include <string_view>
#include <vector>

namespace tastoro::wordlines {

// At least two letters, all lowercase letters of the script, at least one of
// them a vowel, and for Latin no Roman numeral made of i, v, x, l and c ("mix"
// stays: with m and d numerals are rare and words common).
bool isPlainWord(std::u32string_view word, Script script);

// The words of `words` that are also in `list`, in the order of `words`.
std::vector<std::u32string> onlyListed(const std::vector<std::u32string>& words,
                                       const std::vector<std::u32string>& list);

// How many times a running text must use a word in lowercase for it to count
// as common.
inline constexpr int CommonTextTimes = 2;

// The common words of a language taken from a running text in UTF-8 (see
// frequentTextWords), most frequent first: those it uses at least
// CommonTextTimes times that the dictionary lists too, since a text also
// holds typos, names and nicknames that no dictionary does.
std::vector<std::u32string> commonTextWords(std::string_view utf8Text, const std::vector<std::u32string>& dictionary,
                                            Script script);

class WordPool {
public:
    // The plain words of `common` make the first tier; those of `dictionary`
    // not among them the second. Without plain common words the dictionary's
    // words are the first tier and there is no second.
    WordPool(const std::vector<std::u32string>& common, const std::vector<std::u32string>& dictionary, Script script);

    Script script() const { return common_.script(); }
    const WordIndex& common() const { return common_; }
    const WordIndex& rest() const { return rest_; }
    bool empty() const { return common_.words().empty(); }

private:
    WordIndex common_;
    WordIndex rest_;
};

}  // namespace tastoro::wordlines
