// A practice line of real words that leans on the typist's weak pairs.
#pragma once

#include "random_line.h"
#include "word_index.h"
#include "word_pool.h"

#include <optional>
#include <string>
#include <vector>

namespace tastoro::wordlines {

// The weak pairs a line is made for: at most this many count.
inline constexpr int MaxWeakPairs = 10;

// A word length drawn with one draw so that each unused word whose length
// `fits` is as likely as another; nothing when no such word is left.
template <class Fits>
std::optional<int> drawWordLength(const LengthCounts& unused, Fits fits, DrawSource& source)
{
    int total = 0;
    for (int length = 1; length <= MaxWordLength; ++length)
        if (fits(length))
            total += unused[static_cast<std::size_t>(length)];
    if (total == 0)
        return std::nullopt;
    int ticket = source.draw(total);
    int length = 1;
    for (;; ++length)
        if (fits(length)) {
            ticket -= unused[static_cast<std::size_t>(length)];
            if (ticket < 0)
                return length;
        }
}

// Words of the index joined by single spaces, none twice, as long as whole
// words of the index allow without passing a full practice line (60
// characters); empty when no word fits.
//
// `weakPairs` come weakest first. Pairs are lowered with the script's case
// map; a pair that is not two characters, each a letter of the index's
// script or a space (but not two spaces), is skipped, and so is a repeat.
//
// Each word is picked for a weak pair: the weakest opens the line (or comes
// second when it starts with a space), the others are drawn with weights
// falling with their rank. Of a few words holding that pair the one denser
// in weak pairs is taken. Without usable pairs, or when no word with one
// still fits, a word is drawn evenly from those that fit. A word fits when
// it is not in the line yet and the space it leaves can still be filled
// exactly, so the line always reaches the index's full length.
std::u32string makeWordLine(const WordIndex& index, const std::vector<std::u32string>& weakPairs, DrawSource& source);

// The same on the pool's common words, except that a word for a weak pair no
// common word holds is drawn from the rest of the pool, at most one such
// word a line. It still leaves room the common words can fill exactly.
std::u32string makeWordLine(const WordPool& pool, const std::vector<std::u32string>& weakPairs, DrawSource& source);

// The same, at most `maxLength` characters long (room left for signs): the
// longest the common words can fill exactly within it.
std::u32string makeWordLine(const WordPool& pool, const std::vector<std::u32string>& weakPairs, DrawSource& source,
                            int maxLength);

}  // namespace tastoro::wordlines
