// The typist's own text, one practice line at a time.
#pragma once

#include <QString>

namespace tastoro::owntext {

inline constexpr int PassageLength = 60;

struct Passage {
    // Cleaned as a pasted reference line is (typeableLine, then
    // comparableForm), words single-spaced, no space at either end, at most
    // PassageLength characters; empty only when the text has nothing to type.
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
// control characters vanish.
Passage passageAt(const QString& text, qsizetype position);

}  // namespace tastoro::owntext
