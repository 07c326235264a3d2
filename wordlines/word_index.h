// A word list prepared once for making many lines from it: for every pair of
// characters, the words that hold it, shortest first, and how often it comes
// up; the words by length; and the longest line the list can fill.
//
// A pair is two characters of a line. A space on either side stands for a
// word boundary: " п" is a word starting with п after another word, "а " a
// word ending in а before another.
#pragma once

#include "script_letters.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace tastoro::wordlines {

// No word longer than a whole line can be used.
inline constexpr int MaxWordLength = 60;

using LengthCounts = std::array<int, MaxWordLength + 1>;

// Bit k is set when some words, each used once and taken from `counts` (how
// many words there are of each length), add up to k counting one separator
// per word; k goes up to a full line plus one separator.
std::uint64_t reachableCosts(const LengthCounts& counts);

class WordIndex {
public:
    // Words that are not all lowercase letters of `script`, longer than a
    // line, or repeated are left out.
    WordIndex(const std::vector<std::u32string>& words, Script script);

    Script script() const { return script_; }
    const std::vector<std::u32string>& words() const { return words_; }
    int length(std::uint32_t word) const { return lengths_[word]; }

    // The words holding the pair, shortest first, cut at `maxLength`.
    std::span<const std::uint32_t> wordsWith(char32_t first, char32_t second, int maxLength) const;
    std::span<const std::uint32_t> wordsOfLength(int length) const;
    const LengthCounts& lengthCounts() const { return lengthCounts_; }

    // How often each pair comes up in the list, every word counted once,
    // with its two boundaries.
    std::vector<std::pair<std::u32string, std::int64_t>> pairCounts() const;

    // The longest line these words make, as close to a full line as whole
    // words allow: the lengths of its words plus one separator each.
    int fullLineCost() const { return fullLineCost_; }

private:
    static std::uint64_t pairKey(char32_t first, char32_t second) { return (std::uint64_t{first} << 32) | second; }

    struct PairWords {
        std::vector<std::uint32_t> words;
        std::int64_t occurrences = 0;
    };

    Script script_;
    std::vector<std::u32string> words_;
    std::vector<std::uint8_t> lengths_;
    std::unordered_map<std::uint64_t, PairWords> pairs_;
    std::vector<std::uint32_t> byLength_;
    std::array<std::uint32_t, MaxWordLength + 2> lengthStart_{};
    LengthCounts lengthCounts_{};
    int fullLineCost_ = 0;
};

// The `count` pairs that come up most in the list, most frequent first: the
// pairs to practise when the typist's own figures are too few to tell.
std::vector<std::u32string> frequentPairs(const WordIndex& index, int count = 10);

}  // namespace tastoro::wordlines
