// Counts refusals in a row that share one hint, so that a hint shows only
// when the keyboard, not a slip of a finger, is the likely cause.
#pragma once

#include "key_hint.h"

namespace tastoro {

class RefusalStreak {
public:
    // Refusals in a row with the same hint before it shows.
    static constexpr int needed = 2;

    // A refused character; returns the hint to show, None until the streak
    // is long enough. A refusal with another hint, or none, starts afresh.
    KeyHint refused(char32_t expected, char32_t typed);
    // A character the box took, or the trial ended: the streak is over.
    void reset();

private:
    KeyHint hint_ = KeyHint::None;
    int count_ = 0;
};

}  // namespace tastoro
