/*
 * Cleans pasted text into a single line, and separately composes text and splits it into code
 * points for comparing and counting.
 */
#include "typeable_text.h"

#include <QList>

namespace tastoro {

namespace {

bool breaksTheLine(QChar c)
{
    // Tab, LF, CR and U+0085 are themselves control characters, so typeableLine must test for
    // breaks first or it would drop them and join the words around them.
    switch (c.unicode()) {
    case u'\t':
    case u'\n':
    case u'\r':
    case u'\u0085':  // next line
    case u'\u2028':  // line separator
    case u'\u2029':  // paragraph separator
        return true;
    default:
        return false;
    }
}

}  // namespace

QString typeableLine(const QString& pasted)
{
    QString line;
    line.reserve(pasted.size());
    bool endsInBreak = false;
    for (qsizetype i = 0; i < pasted.size(); ++i) {
        const QChar c = pasted.at(i);
        if (breaksTheLine(c)) {
            if (c == u'\r' && i + 1 < pasted.size() && pasted.at(i + 1) == u'\n')
                ++i;
            line += QLatin1Char(' ');
            endsInBreak = true;
        } else if (c.category() != QChar::Other_Control) {
            line += c;
            endsInBreak = false;
        }
    }
    // Only one space goes: "a\n\n" becomes "a ". Dropped control characters leave the flag alone,
    // so a break followed by one still counts as the end.
    if (endsInBreak)
        line.chop(1);
    return line;
}

QString comparableForm(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

std::u32string comparableCharacters(const QString& text)
{
    // UCS-4 gives one element per code point, so a character outside the BMP counts once, not as
    // two surrogates.
    const QList<uint> characters = comparableForm(text).toUcs4();
    return std::u32string(characters.begin(), characters.end());
}

}  // namespace tastoro
