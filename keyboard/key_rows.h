// The main block of the two keyboards Tastoro knows, row by row from the
// top, as the keys lie: Russian ЙЦУКЕН and US QWERTY. Each key is named by
// the character it types without Shift.
#pragma once

#include <array>
#include <string_view>

namespace tastoro {

enum class KeyboardLayout { Russian, English };

// Five rows: digits, three rows of letters, the space bar.
const std::array<std::u32string_view, 5>& keyRows(KeyboardLayout layout);

// How far each row starts to the right of the first, in quarters of a key.
inline constexpr std::array<int, 5> rowIndentQuarters{0, 6, 7, 9, 16};

// The key's character without Shift for a character typed with or without
// it (capital letters, the shifted digits and punctuation); 0 when no key of
// the layout types it.
char32_t unshiftedKey(KeyboardLayout layout, char32_t typed);

}  // namespace tastoro
