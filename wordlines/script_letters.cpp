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

}  // namespace tastoro::wordlines
