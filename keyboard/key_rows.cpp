/*
 * Holds a plain and a shifted table for each layout and maps a typed character back to its key by
 * its row and column in them.
 */
#include "key_rows.h"

namespace tastoro {

namespace {

constexpr std::array<std::u32string_view, 5> russianRows{U"ё1234567890-=", U"йцукенгшщзхъ\\", U"фывапролджэ",
                                                         U"ячсмитьбю.", U" "};
constexpr std::array<std::u32string_view, 5> englishRows{U"`1234567890-=", U"qwertyuiop[]\\", U"asdfghjkl;'",
                                                         U"zxcvbnm,./", U" "};
// The same keys with Shift, in the same places.
constexpr std::array<std::u32string_view, 5> russianShifted{U"Ё!\"№;%:?*()_+", U"ЙЦУКЕНГШЩЗХЪ/", U"ФЫВАПРОЛДЖЭ",
                                                            U"ЯЧСМИТЬБЮ,", U" "};
constexpr std::array<std::u32string_view, 5> englishShifted{U"~!@#$%^&*()_+", U"QWERTYUIOP{}|", U"ASDFGHJKL:\"",
                                                            U"ZXCVBNM<>?", U" "};

}  // namespace

const std::array<std::u32string_view, 5>& keyRows(KeyboardLayout layout)
{
    return layout == KeyboardLayout::Russian ? russianRows : englishRows;
}

char32_t unshiftedKey(KeyboardLayout layout, char32_t typed)
{
    const auto& plain = keyRows(layout);
    const auto& shifted = layout == KeyboardLayout::Russian ? russianShifted : englishShifted;
    for (std::size_t row = 0; row < plain.size(); ++row) {
        if (plain[row].find(typed) != std::u32string_view::npos)
            return typed;
        // The position found carries over to the plain table, so a shifted row must keep its plain
        // row's key order and never be longer. Russian ';' is at index 4 of the shifted digit row,
        // which gives '4'.
        if (const std::size_t at = shifted[row].find(typed); at != std::u32string_view::npos)
            return plain[row][at];
    }
    // Reached, for example, by a Latin letter looked up in the Russian layout.
    return 0;
}

}  // namespace tastoro
