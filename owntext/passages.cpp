#include "passages.h"

#include "keyboard_characters.h"
#include "typeable_text.h"

#include <optional>

namespace tastoro::owntext {

namespace {

// The characters typeableLine turns into spaces, and the spaces. The
// no-break and other Unicode spaces part words too: the typing box takes
// only the plain space, and a passage must be typeable to its end.
bool separates(QChar c)
{
    switch (c.unicode()) {
    case u'\t':
    case u'\n':
    case u'\r':
    case u'\u0085':
    case u'\u2028':
    case u'\u2029':
        return true;
    default:
        return c.category() == QChar::Separator_Space;
    }
}

QString cleaned(QStringView raw)
{
    return comparableForm(keyboardForm(typeableLine(raw.toString())));
}

qsizetype codePointCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text[i].isLowSurrogate())
            ++count;
    return count;
}

char32_t codePointAt(const QString& text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    return text[i].unicode();
}

qsizetype unitsOf(char32_t c)
{
    return QChar::requiresSurrogates(c) ? 2 : 1;
}

bool isMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

// A character with the marks that follow it: cuts between these never part
// a letter from its accent, and normalising them one by one never gives
// more characters than normalising the whole.
qsizetype clusterEnd(const QString& text, qsizetype at)
{
    at += unitsOf(codePointAt(text, at));
    while (at < text.size() && !separates(text[at]) && isMark(codePointAt(text, at)))
        at += unitsOf(codePointAt(text, at));
    return at;
}

qsizetype cleanedLength(const QString& text, qsizetype from, qsizetype to)
{
    if (to - from == 1) {
        const QChar c = text[from];
        if (c.category() == QChar::Other_Control || isInvisible(c.unicode()))
            return 0;
        // ASCII, the letters of Latin-1 and its extensions, and Cyrillic
        // stay as they are.
        if (c.unicode() < 0x80 || (c.unicode() < 0x0300 && c.isLetter())
            || (c.unicode() >= 0x0400 && c.unicode() < 0x0500))
            return 1;
    }
    return codePointCount(cleaned(QStringView(text).sliced(from, to - from)));
}

struct WordWalk {
    qsizetype end;     // where the walk stopped
    qsizetype length;  // characters up to there, once cleaned
    bool whole;        // the word ended within `limit` characters
};

WordWalk walkWord(const QString& text, qsizetype start, qsizetype limit)
{
    qsizetype at = start;
    qsizetype length = 0;
    while (at < text.size() && !separates(text[at])) {
        const qsizetype end = clusterEnd(text, at);
        const qsizetype n = cleanedLength(text, at, end);
        if (length + n > limit)
            return {at, length, false};
        length += n;
        at = end;
    }
    return {at, length, true};
}

qsizetype skipSeparators(const QString& text, qsizetype at)
{
    while (at < text.size() && separates(text[at]))
        ++at;
    return at;
}

// The start of the next word with something to type in it, if any.
std::optional<qsizetype> nextWord(const QString& text, qsizetype at)
{
    for (at = skipSeparators(text, at); at < text.size(); at = skipSeparators(text, at)) {
        const WordWalk walk = walkWord(text, at, 1);
        if (walk.length > 0 || !walk.whole)
            return at;
        at = walk.end;
    }
    return std::nullopt;
}

// The first `count` characters of `text`.
QString firstCharacters(QString text, qsizetype count)
{
    qsizetype units = 0;
    for (qsizetype n = 0; n < count && units < text.size(); ++n)
        units += unitsOf(codePointAt(text, units));
    text.truncate(units);
    return text;
}

Passage collect(const QString& text, qsizetype from)
{
    Passage passage;
    qsizetype length = 0;
    qsizetype at = text.size();
    for (std::optional<qsizetype> start = nextWord(text, from); start; start = nextWord(text, at)) {
        const bool first = passage.line.isEmpty();
        const WordWalk walk = walkWord(text, *start, first ? PassageLength : PassageLength - length - 1);
        if (!walk.whole && !first) {
            at = *start;
            break;
        }
        // A piece of a long word: the walk stopped at the cut. A single
        // letter with more accents than a passage holds is cut after them.
        at = walk.end > *start ? walk.end : clusterEnd(text, *start);
        const QString word = cleaned(QStringView(text).sliced(*start, at - *start));
        if (!first) {
            passage.line += QLatin1Char(' ');
            ++length;
        }
        passage.line += walk.whole ? word : firstCharacters(word, PassageLength);
        length += walk.length;
        if (!walk.whole)
            break;
    }
    const std::optional<qsizetype> following = nextWord(text, at);
    passage.next = following.value_or(0);
    passage.wrapped = !following;
    return passage;
}

}  // namespace

Passage passageAt(const QString& text, qsizetype position)
{
    if (position < 0 || position > text.size() || !nextWord(text, position))
        position = 0;
    return collect(text, position);
}

qsizetype passageStart(const QString& text, qsizetype position)
{
    if (position <= 0 || position >= text.size() || separates(text[position]))
        return position;
    qsizetype piece = position;
    while (piece > 0 && !separates(text[piece - 1]))
        --piece;
    // The pieces of a long word are cut as collect cuts them.
    for (;;) {
        const WordWalk walk = walkWord(text, piece, PassageLength);
        const qsizetype end = walk.end > piece ? walk.end : clusterEnd(text, piece);
        if (walk.whole || end > position)
            return piece;
        piece = end;
    }
}

}  // namespace tastoro::owntext
