/*
 * Tests characters against the two alphabets by code point range and counts them to find the main
 * script of a text; Ё and ё are tested by themselves because they lie outside the runs А-Я and
 * а-я.
 */
#include "script_letters.h"

namespace tastoro::wordlines {

bool isLowerLetterOf(char32_t c, Script script)
{
    if (script == Script::Latin)
        return c >= U'a' && c <= U'z';
    return (c >= U'а' && c <= U'я') || c == U'ё';
}

bool isUpperLetterOf(char32_t c, Script script)
{
    if (script == Script::Latin)
        return c >= U'A' && c <= U'Z';
    return (c >= U'А' && c <= U'Я') || c == U'Ё';
}

bool isVowelOf(char32_t c, Script script)
{
    const std::u32string_view vowels = script == Script::Latin ? U"aeiouy" : U"аеёиоуыэюя";
    return vowels.find(c) != std::u32string_view::npos;
}

char32_t lowerLetter(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c - U'A' + U'a';
    if (c >= U'А' && c <= U'Я')
        return c - U'А' + U'а';
    if (c == U'Ё')
        return U'ё';
    return c;
}

std::optional<Script> mainScriptOf(std::u32string_view text)
{
    long cyrillic = 0, latin = 0;
    for (char32_t c : text) {
        const char32_t lower = lowerLetter(c);
        cyrillic += isLowerLetterOf(lower, Script::Cyrillic) ? 1 : 0;
        latin += isLowerLetterOf(lower, Script::Latin) ? 1 : 0;
    }
    // Equal counts include empty text, where both are zero. "ab где" has 2 Latin and 3 Cyrillic
    // letters, so it gives Cyrillic.
    if (latin == cyrillic)
        return std::nullopt;
    return latin > cyrillic ? Script::Latin : Script::Cyrillic;
}

}  // namespace tastoro::wordlines
