// The reference line as something that can be typed, and text in the one
// form in which the trial compares and counts it. Qt Core only, so that both
// the window and the own-text passages clean text the same way.
#pragma once

#include <QString>

#include <string>

namespace tastoro {

// Text pasted or dropped into the reference line, kept to what the typing
// box can take: each line break (CR, LF, CR LF, and the Unicode line and
// paragraph separators) and each tab becomes one space, except one at the
// very end, which is dropped; other control characters are dropped.
QString typeableLine(const QString& pasted);

// Unicode normalisation form C, so that "é" typed as one character matches
// "e" followed by a combining accent, and counts once.
QString comparableForm(const QString& text);
std::u32string comparableCharacters(const QString& text);

}  // namespace tastoro
