/*
 * Withholds the hint for each refusal until enough in a row agree.
 */
#include "refusal_streak.h"

namespace tastoro {

KeyHint RefusalStreak::refused(char32_t expected, char32_t typed)
{
    const KeyHint hint = hintFor(expected, typed);
    // Layout, Layout, CapsLock returns None, Layout, None: the change restarts the count.
    if (hint == KeyHint::None || hint != hint_)
        count_ = 0;
    hint_ = hint;
    if (hint == KeyHint::None)
        return KeyHint::None;
    ++count_;
    return count_ >= needed ? hint : KeyHint::None;
}

void RefusalStreak::reset()
{
    hint_ = KeyHint::None;
    count_ = 0;
}

}  // namespace tastoro
