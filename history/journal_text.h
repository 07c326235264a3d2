// A trial's keystroke journal as one text, kept beside its intervals:
// compact, exact, and readable with any SQLite tool. For the line "abc"
// typed with one slip:
//
//     c90 e85+ e | 2:63>78@340
//
// One word per character of the line: where its interval was read (c for
// the clock, e for the key events' time stamps), the key's hold in whole
// milliseconds when known, and "+" when the next key went down before it
// came up. After " | ", when there are any, the refusals in the order they
// were typed: position in the line, the code points expected and typed in
// hexadecimal, and "@" the milliseconds after the first accepted character.
// Numbers are read only as they are written (no leading zeros, lower-case
// hexadecimal), so a journal has exactly one text.
#pragma once

#include "keystroke_journal.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tastoro {

std::string journalText(const KeystrokeJournal& journal);

// The text comes from a file anyone may have edited: whatever does not fit
// a line of `lineLength` characters (another number of keys, a refusal
// outside the line, a negative hold or one over a day, a code point that is
// no character, a number too large, anything else) gives nothing.
std::optional<KeystrokeJournal> parseJournal(std::string_view text, std::size_t lineLength);

}  // namespace tastoro
