#include "keyboard_characters.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tastoro::owntext {

namespace {

struct Replacement {
    char32_t from;
    std::u16string_view to;
};

// Sorted by the character replaced.
constexpr std::array replacements{
    Replacement{U'\u00AB', u"\""},   // « left guillemet
    Replacement{U'\u00B4', u"'"},    // ´ acute accent, used as an apostrophe
    Replacement{U'\u00BB', u"\""},   // » right guillemet
    Replacement{U'\u00D7', u"x"},    // × multiplication sign
    Replacement{U'\u02B9', u"'"},    // ʹ modifier prime
    Replacement{U'\u02BA', u"\""},   // ʺ modifier double prime
    Replacement{U'\u02BB', u"'"},    // ʻ turned comma
    Replacement{U'\u02BC', u"'"},    // ʼ modifier apostrophe
    Replacement{U'\u02C6', u"^"},    // ˆ modifier circumflex
    Replacement{U'\u02DC', u"~"},    // ˜ small tilde
    Replacement{U'\u2010', u"-"},    // ‐ hyphen
    Replacement{U'\u2011', u"-"},    // ‑ non-breaking hyphen
    Replacement{U'\u2012', u"-"},    // ‒ figure dash
    Replacement{U'\u2013', u"-"},    // – en dash
    Replacement{U'\u2014', u"-"},    // — em dash
    Replacement{U'\u2015', u"-"},    // ― horizontal bar
    Replacement{U'\u2018', u"'"},    // ‘
    Replacement{U'\u2019', u"'"},    // ’ also the apostrophe
    Replacement{U'\u201A', u"'"},    // ‚
    Replacement{U'\u201B', u"'"},    // ‛
    Replacement{U'\u201C', u"\""},   // “
    Replacement{U'\u201D', u"\""},   // ”
    Replacement{U'\u201E', u"\""},   // „
    Replacement{U'\u201F', u"\""},   // ‟
    Replacement{U'\u2022', u"*"},    // • bullet
    Replacement{U'\u2024', u"."},    // ․ one dot leader
    Replacement{U'\u2025', u".."},   // ‥ two dot leader
    Replacement{U'\u2026', u"..."},  // … ellipsis
    Replacement{U'\u2032', u"'"},    // ′ prime
    Replacement{U'\u2033', u"\""},   // ″ double prime
    Replacement{U'\u2035', u"'"},    // ‵ reversed prime
    Replacement{U'\u2039', u"'"},    // ‹ single guillemet
    Replacement{U'\u203A', u"'"},    // ›
    Replacement{U'\u2043', u"-"},    // ⁃ hyphen bullet
    Replacement{U'\u2044', u"/"},    // ⁄ fraction slash
    Replacement{U'\u2212', u"-"},    // − minus sign
    Replacement{U'\u2215', u"/"},    // ∕ division slash
    Replacement{U'\u2E3A', u"-"},    // ⸺ two-em dash
    Replacement{U'\u2E3B', u"-"},    // ⸻ three-em dash
    Replacement{U'\u301D', u"\""},   // 〝
    Replacement{U'\u301E', u"\""},   // 〞
    Replacement{U'\uFB00', u"ff"},   // ligatures
    Replacement{U'\uFB01', u"fi"},  Replacement{U'\uFB02', u"fl"}, Replacement{U'\uFB03', u"ffi"},
    Replacement{U'\uFB04', u"ffl"}, Replacement{U'\uFB05', u"st"}, Replacement{U'\uFB06', u"st"},
    Replacement{U'\uFE58', u"-"},  // ﹘ small em dash
    Replacement{U'\uFE63', u"-"},  // ﹣ small hyphen-minus
};

static_assert(std::is_sorted(replacements.begin(), replacements.end(),
                             [](const Replacement& a, const Replacement& b) { return a.from < b.from; }));

const Replacement* replacementOf(char32_t c)
{
    const auto found = std::lower_bound(replacements.begin(), replacements.end(), c,
                                        [](const Replacement& r, char32_t value) { return r.from < value; });
    return found != replacements.end() && found->from == c ? &*found : nullptr;
}

bool isFullWidthAscii(char32_t c)
{
    return c >= 0xFF01 && c <= 0xFF5E;
}

}  // namespace

bool isInvisible(char32_t c)
{
    if (QChar::category(c) == QChar::Other_Format)
        return true;
    return c == 0x034F                      // combining grapheme joiner
           || (c >= 0x180B && c <= 0x180D)  // Mongolian variation selectors
           || (c >= 0xFE00 && c <= 0xFE0F)  // variation selectors
           || (c >= 0xE0100 && c <= 0xE01EF) || c == 0x115F || c == 0x1160 || c == 0x3164
           || c == 0xFFA0;  // Hangul fillers
}

QString keyboardForm(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // Most of a text, and nothing to look up: no invisible or
        // typographic character or odd space comes before U+00A0 or in
        // Cyrillic.
        if (c < 0xA0 || (c >= 0x0400 && c < 0x0530)) {
            out += QChar(static_cast<char16_t>(c));
            continue;
        }
        if (isInvisible(c))
            continue;
        if (const Replacement* r = replacementOf(c))
            out += QStringView(r->to);
        else if (isFullWidthAscii(c))
            out += QChar(static_cast<char16_t>(c - 0xFEE0));
        else if (c != U' ' && QChar::category(c) == QChar::Separator_Space)
            out += QLatin1Char(' ');
        else if (QChar::requiresSurrogates(c))
            out.append(QChar(QChar::highSurrogate(c))).append(QChar(QChar::lowSurrogate(c)));
        else
            out += QChar(static_cast<char16_t>(c));
    }
    return out;
}

}  // namespace tastoro::owntext
