// The weak-pair line "как в тексте": the same words set as a piece of
// ordinary prose, so that capitals, commas, full stops and digits are
// practised too. Two sentences (one when the words are few), each opening
// with a capital and holding a comma, a full stop after each, a space after
// every sign, and a number only when the weak pairs hold a digit.
//
// Weak pairs with a capital or a sign steer where things go: a word that
// starts with the capital's letters opens a sentence ("Пр", " П"), a word
// ending in the letter before a comma or full stop ("а,", "о.") goes before
// one. Their letters also steer which words are taken, as in the plain line.
#pragma once

#include "random_line.h"
#include "word_pool.h"

#include <string>
#include <vector>

namespace tastoro::wordlines {

// Commas and full stops in a line of enough words.
inline constexpr int ProseCommas = 2;
inline constexpr int ProseStops = 2;

// `weakPairs` weakest first, as the typist's figures give them: capitals,
// signs and digits kept. Never over 60 characters; as long as the words
// allow once room for the signs (and the number) is kept.
std::u32string makeProseLine(const WordPool& pool, const std::vector<std::u32string>& weakPairs, DrawSource& source);

// The pairs the plain word line is asked for in place of `weakPairs`:
// letters lowered, a sign or digit as the word boundary it stands beside; a
// capital pair asks also for a word starting with its letter.
std::vector<std::u32string> wordPairsOf(const std::vector<std::u32string>& weakPairs);

}  // namespace tastoro::wordlines
