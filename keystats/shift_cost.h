// What Shift costs: a capital is its letter's key with Shift, so the time to
// reach a capital beyond the time to reach its small letter is what the
// extra key takes. Per letter typed both ways with enough clean intervals,
// and over all of them.
#pragma once

#include "key_figures.h"

#include <cmath>
#include <vector>

namespace tastoro {

struct ShiftCost {
    char32_t letter = 0;  // the small letter
    double capitalMs = NAN;
    double smallMs = NAN;
    double costMs = NAN;        // capitalMs - smallMs
    std::int64_t capitals = 0;  // clean intervals to the capital
};

struct ShiftCosts {
    std::vector<ShiftCost> letters;  // by small letter
    // The median of the letters' costs, each weighted by its capitals'
    // clean intervals; NaN without any letter.
    double overallMs = NAN;
};

// The small letter of a Russian or English capital (Ё included); 0 for
// anything else.
char32_t smallLetterOf(char32_t capital);
// The other way round; 0 for anything but a small letter of either.
char32_t capitalOf(char32_t small);

// Letters whose capital and small letter both have enough clean intervals.
ShiftCosts shiftCosts(const KeyStats& stats);

}  // namespace tastoro
