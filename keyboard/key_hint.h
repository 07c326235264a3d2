// Why a refused character may not be a typing mistake: the keyboard is on
// the other layout (the same key in the Russian ЙЦУКЕН and the US QWERTY
// layouts), or Caps Lock swaps its case.
#pragma once

namespace tastoro {

enum class KeyHint {
    None,      // an ordinary wrong key
    Layout,    // the right key on the other layout
    CapsLock,  // the right letter in the other case
};

// The characters the same key with the same Shift state types on the
// Russian and US layouts, in either order; false where the two agree.
bool layoutTwins(char32_t a, char32_t b);

// The other case of a Latin or Cyrillic letter; any other character as it is.
char32_t swapCase(char32_t c);

// What a `typed` character says about the keyboard when `expected` was due.
// The right key on the wrong layout with Caps Lock on as well counts as
// the layout: that is the thing to change first.
KeyHint hintFor(char32_t expected, char32_t typed);

}  // namespace tastoro
