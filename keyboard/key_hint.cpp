#include "key_hint.h"

#include <algorithm>
#include <iterator>

namespace tastoro {

namespace {

struct Twin {
    char32_t russian;
    char32_t us;
};

// The default Russian layout (the "winkeys" variant of the xkb "ru"
// symbols) against US QWERTY, key by key; rows of keys that type the same
// character on both are left out.
constexpr Twin twins[] = {
    // letters, unshifted
    {U'ё', U'`'},
    {U'й', U'q'},
    {U'ц', U'w'},
    {U'у', U'e'},
    {U'к', U'r'},
    {U'е', U't'},
    {U'н', U'y'},
    {U'г', U'u'},
    {U'ш', U'i'},
    {U'щ', U'o'},
    {U'з', U'p'},
    {U'х', U'['},
    {U'ъ', U']'},
    {U'ф', U'a'},
    {U'ы', U's'},
    {U'в', U'd'},
    {U'а', U'f'},
    {U'п', U'g'},
    {U'р', U'h'},
    {U'о', U'j'},
    {U'л', U'k'},
    {U'д', U'l'},
    {U'ж', U';'},
    {U'э', U'\''},
    {U'я', U'z'},
    {U'ч', U'x'},
    {U'с', U'c'},
    {U'м', U'v'},
    {U'и', U'b'},
    {U'т', U'n'},
    {U'ь', U'm'},
    {U'б', U','},
    {U'ю', U'.'},
    // letters, shifted
    {U'Ё', U'~'},
    {U'Й', U'Q'},
    {U'Ц', U'W'},
    {U'У', U'E'},
    {U'К', U'R'},
    {U'Е', U'T'},
    {U'Н', U'Y'},
    {U'Г', U'U'},
    {U'Ш', U'I'},
    {U'Щ', U'O'},
    {U'З', U'P'},
    {U'Х', U'{'},
    {U'Ъ', U'}'},
    {U'Ф', U'A'},
    {U'Ы', U'S'},
    {U'В', U'D'},
    {U'А', U'F'},
    {U'П', U'G'},
    {U'Р', U'H'},
    {U'О', U'J'},
    {U'Л', U'K'},
    {U'Д', U'L'},
    {U'Ж', U':'},
    {U'Э', U'"'},
    {U'Я', U'Z'},
    {U'Ч', U'X'},
    {U'С', U'C'},
    {U'М', U'V'},
    {U'И', U'B'},
    {U'Т', U'N'},
    {U'Ь', U'M'},
    {U'Б', U'<'},
    {U'Ю', U'>'},
    // the digit row with Shift
    {U'"', U'@'},
    {U'№', U'#'},
    {U';', U'$'},
    {U':', U'^'},
    {U'?', U'&'},
    // the key left of the right Shift, and the backslash key with Shift
    {U'.', U'/'},
    {U',', U'?'},
    {U'/', U'|'},
};

}  // namespace

bool layoutTwins(char32_t a, char32_t b)
{
    return std::any_of(std::begin(twins), std::end(twins),
                       [&](const Twin& t) { return (t.russian == a && t.us == b) || (t.russian == b && t.us == a); });
}

char32_t swapCase(char32_t c)
{
    if ((c >= U'a' && c <= U'z') || (c >= U'а' && c <= U'я'))
        return c - 0x20;
    if ((c >= U'A' && c <= U'Z') || (c >= U'А' && c <= U'Я'))
        return c + 0x20;
    // The rest of the basic Cyrillic block: Ѐ..Џ and ѐ..џ, Ё among them.
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    return c;
}

KeyHint hintFor(char32_t expected, char32_t typed)
{
    if (typed == expected)
        return KeyHint::None;
    if (layoutTwins(expected, typed) || layoutTwins(swapCase(expected), typed))
        return KeyHint::Layout;
    if (swapCase(expected) == typed)
        return KeyHint::CapsLock;
    return KeyHint::None;
}

}  // namespace tastoro
