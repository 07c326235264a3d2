/*
 * Finds the single capital in a chosen key or pair, works out how a word must start to hold it,
 * and puts it back into the lowered target at the same position.
 */
#include "drill_capital.h"

#include "script_letters.h"

namespace tastoro::wordlines {

std::optional<DrillCapital> drillCapitalIn(std::u32string_view chosen, std::u32string_view target, bool& drillable)
{
    drillable = true;
    std::optional<DrillCapital> capital;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (lowerLetter(chosen[i]) == chosen[i])
            continue;
        if (capital || (i > 0 && chosen[i - 1] != U' ')) {
            drillable = false;
            return std::nullopt;
        }
        capital = DrillCapital{i, chosen[i], {}, false};
    }
    // The target is empty when drillTarget rejects the choice, so the position can lie past its
    // end.
    if (capital && capital->at < target.size()) {
        const std::u32string_view from = target.substr(capital->at);
        const std::size_t space = from.find(U' ');
        capital->opening = from.substr(0, space);
        // "Пр" gives the opening "пр" for longer words too; "П " gives "п" and only that
        // one-letter word.
        capital->wholeWord = space != std::u32string_view::npos;
    }
    return capital;
}

std::u32string withCapital(std::u32string target, const std::optional<DrillCapital>& capital)
{
    if (capital && capital->at < target.size())
        target[capital->at] = capital->letter;
    return target;
}

}  // namespace tastoro::wordlines
