/*
 * Estimates what a capital costs over its small letter, as the difference of their median
 * intervals. shiftCosts matches the two through smallLetterOf, lists the costs by letter, and sums
 * them up in a median weighted by clean capitals.
 */
#include "shift_cost.h"

#include <algorithm>
#include <unordered_map>

namespace tastoro {

char32_t smallLetterOf(char32_t capital)
{
    // Both alphabets keep their cases 0x20 apart, except for Ё and ё, which lie outside the
    // ranges.
    if ((capital >= U'A' && capital <= U'Z') || (capital >= U'А' && capital <= U'Я'))
        return capital + 0x20;
    if (capital == U'Ё')
        return U'ё';
    return 0;
}

char32_t capitalOf(char32_t small)
{
    if ((small >= U'a' && small <= U'z') || (small >= U'а' && small <= U'я'))
        return small - 0x20;
    if (small == U'ё')
        return U'Ё';
    return 0;
}

ShiftCosts shiftCosts(const KeyStats& stats)
{
    std::unordered_map<char32_t, const KeyFigures*> byCharacter;
    for (const KeyFigures& k : stats.keys)
        byCharacter[k.character] = &k;
    ShiftCosts costs;
    for (const KeyFigures& capital : stats.keys) {
        const char32_t small = smallLetterOf(capital.character);
        const auto found = byCharacter.find(small);
        // The zero test is needed besides the lookup, as character 0 could itself be among the
        // keys.
        if (!small || found == byCharacter.end() || capital.timing.tooLittleData || found->second->timing.tooLittleData)
            continue;
        ShiftCost cost;
        cost.letter = small;
        cost.capitalMs = capital.timing.medianMs;
        cost.smallMs = found->second->timing.medianMs;
        cost.costMs = cost.capitalMs - cost.smallMs;
        cost.capitals = capital.timing.clean;
        costs.letters.push_back(cost);
    }
    std::sort(costs.letters.begin(), costs.letters.end(),
              [](const ShiftCost& a, const ShiftCost& b) { return a.letter < b.letter; });
    // The weighted median: the cost at which half the capitals are reached.
    std::vector<ShiftCost> ordered = costs.letters;
    std::sort(ordered.begin(), ordered.end(),
              [](const ShiftCost& a, const ShiftCost& b) { return a.costMs < b.costMs; });
    std::int64_t total = 0;
    for (const ShiftCost& c : ordered)
        total += c.capitals;
    // With costs 30 and 50 ms for 10 and 30 capitals, 2 * 10 is below the total of 40 and 2 * 40
    // above it, so the overall cost is 50. With 10 and 10 the first is exactly half, which gives
    // 40.
    std::int64_t below = 0;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        below += ordered[i].capitals;
        if (2 * below > total) {
            costs.overallMs = ordered[i].costMs;
            break;
        }
        if (2 * below == total) {  // exactly half: between this one and the next
            // There is a next one: each letter here has at least EnoughCleanIntervals capitals, so
            // the last reaches the whole total, not half.
            costs.overallMs = (ordered[i].costMs + ordered[i + 1].costMs) / 2;
            break;
        }
    }
    return costs;
}

}  // namespace tastoro
