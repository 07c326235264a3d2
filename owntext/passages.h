// The typist's own text, one practice line at a time.
#pragma once

#include <QString>

namespace tastoro::owntext {

inline constexpr int PassageLength = 60;

struct Passage {
    // Cleaned as a pasted reference line is (typeableLine, then
    // comparableForm), with typographic characters as the keyboard types
    // them and invisible ones dropped (keyboardForm); words single-spaced,
    // no space at either end, at most PassageLength characters; empty only
    // when the text has nothing to type.
    QString line;
    qsizetype next = 0;    // where the passage after this one starts
    bool wrapped = false;  // the text ended with this passage: `next` is 0
};

// The passage starting at `position` (an index into `text`), cut at word
// boundaries: it takes whole words while they fit. A word longer than a
// passage is cut into pieces of PassageLength characters, each a passage of
// its own, and the part after a cut starts the next passage. A position past
// the last word starts again at the beginning. Line breaks, tabs and the
// no-break and other Unicode spaces separate words like the space; other
// control characters and invisible characters vanish.
Passage passageAt(const QString& text, qsizetype position);

// Where a passage holding `position` starts: at the start of the word it
// falls in, or of the piece of a word longer than a passage. A place read
// back from a file may be anywhere, even inside a surrogate pair; a passage
// never starts with half a character or half a word. A position between
// words, or outside the text, stays as it is.
qsizetype passageStart(const QString& text, qsizetype position);

}  // namespace tastoro::owntext
