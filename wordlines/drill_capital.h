// A capital chosen for a drill ("Ж", "Пр", " П") and where a line of plain
// words can hold it: only opening a word, as in prose, so first in the
// chosen pair or right after its space. The line then holds it in the words
// that start with the chosen letters from there, written with the capital.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tastoro::wordlines {

struct DrillCapital {
    std::size_t at = 0;      // in the chosen pair or key
    char32_t letter = 0;     // as chosen
    std::u32string opening;  // the letters a word starts with, the capital's lowered
    bool wholeWord = false;  // a space follows them: the word is just them

    bool opens(std::u32string_view word) const
    {
        return word.starts_with(opening) && (!wholeWord || word.size() == opening.size());
    }
};

// The capital of `chosen`, whose letters lowered are `target` (as
// drillTarget gives them); none when it holds no capital. `drillable` is
// false when no word can hold it: a capital inside a word ("аП") or two
// ("ПР").
std::optional<DrillCapital> drillCapitalIn(std::u32string_view chosen, std::u32string_view target, bool& drillable);

// `target` as a line holds it: with the capital where it was chosen.
std::u32string withCapital(std::u32string target, const std::optional<DrillCapital>& capital);

}  // namespace tastoro::wordlines
