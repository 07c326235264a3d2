// The two alphabets the word lines are made in, and the small case map they
// need: Russian А-Я and Ё, English A-Z. Other letters of either script (і, é)
// are not part of the keyboard's alphabet and count as foreign.
#pragma once

#include <optional>
#include <string_view>

namespace tastoro::wordlines {

enum class Script { Cyrillic, Latin };

bool isLowerLetterOf(char32_t c, Script script);
bool isUpperLetterOf(char32_t c, Script script);
// A lowercase vowel of the script: аеёиоуыэюя, or aeiouy (y as in "my").
bool isVowelOf(char32_t c, Script script);
// The lowercase letter for an uppercase one of either script; anything else
// comes back unchanged.
char32_t lowerLetter(char32_t c);
// The script most letters of the text are in, capitals counted too; none
// when it holds no letter of either, or as many of one as of the other.
std::optional<Script> mainScriptOf(std::u32string_view text);

}  // namespace tastoro::wordlines
