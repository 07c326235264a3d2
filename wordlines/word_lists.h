// Word lists for the word lines, from a hunspell dictionary or from a text.
// Every word in a list is made of the lowercase letters of one script only,
// and no word is listed twice; the order is that of first appearance.
#pragma once

#include "script_letters.h"

#include <string>
#include <string_view>
#include <vector>

namespace tastoro::wordlines {

// The stems of a hunspell .dic file in UTF-8: the count on the first line,
// the affix flags after "/" and any fields after a space or tab are dropped.
// A stem is kept only when it is all lowercase letters of `script`, so these
// go: proper names (Москва), which written lowercase would be misspelt and
// are usually listed lowercase too when they are also common words (Роза and
// роза); abbreviations (ЧПУ); stems with digits, hyphens, apostrophes, dots
// or letters of other alphabets; lines that are not valid UTF-8.
std::vector<std::u32string> readDictionaryWords(std::string_view dicText, Script script);

// The words of a running text, split at white space with punctuation
// stripped from their ends. Lowercase words are kept as they are, and a
// capital at the start (a sentence or a name) is lowered: Море → море.
// Words in capitals of two letters or more (ЧПУ, or shouting) and mixed case
// (iPhone) are dropped, as is anything not all letters of `script`
// (что-то, т.е, 2024).
std::vector<std::u32string> textWords(std::u32string_view text, Script script);

// How common words are, counted in a running text in UTF-8: the words
// written in it in lowercase at least `times` times, most frequent first
// (ties in the order they first appear). Capitalised words are not counted,
// as they may be names, and neither is a word with a single full stop right
// after it, as it may be an abbreviation (тыс., руб.): a common word turns up
// often enough elsewhere in the sentence. Lines that are not valid UTF-8 are
// skipped.
std::vector<std::u32string> frequentTextWords(std::string_view utf8Text, Script script, int times);

}  // namespace tastoro::wordlines
