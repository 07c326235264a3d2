#include "russian_code_pages.h"

#include "koi8r.h"
#include "windows1251.h"

#include <array>
#include <optional>
#include <string_view>

namespace tastoro::owntext {

namespace {

bool isRussianLetter(QChar c)
{
    return (c >= u'А' && c <= u'я') || c == u'Ё' || c == u'ё';
}

// How often each letter from а to я comes up in Russian prose, in tenths
// of a per cent (ё counted with е).
constexpr std::array<int, 32> russianFrequency{
    80, 16, 45, 17, 30, 85, 9, 16, 74, 12, 35, 44, 32, 67, 110, 28,
    47, 55, 63, 26, 3,  10, 5, 14, 7,  4,  1,  19, 17, 3,  6,   20,
};

// Signs a Russian text in a one-byte code page may well hold besides letters.
bool isUsualSign(QChar c)
{
    static constexpr std::u16string_view signs = u"\u00A0«»—–…„“”‘’‚№°§©®™€•·±";
    return signs.find(c.unicode()) != std::u16string_view::npos;
}

// The letters of the other Cyrillic alphabets of Windows-1251.
bool isOtherCyrillicLetter(QChar c)
{
    return c.isLetter() && c.unicode() >= 0x0400 && c.unicode() < 0x0500 && !isRussianLetter(c);
}

using ByteCounts = std::array<qsizetype, 256>;

ByteCounts countBytes(const QByteArray& bytes)
{
    ByteCounts counts{};
    for (char byte : bytes)
        ++counts[static_cast<unsigned char>(byte)];
    return counts;
}

// How much bytes read in a one-byte code page look like Russian text:
// mostly Russian letters, few odd signs among what is not ASCII, and the
// letters as often as in Russian prose. The score is the mean frequency of
// the Russian letters; none when the bytes are not Russian text.
std::optional<double> russianScore(const ByteCounts& counts, const std::array<char16_t, 128>& high)
{
    qsizetype letters = 0, russian = 0, nonAscii = 0, odd = 0;
    long long frequencies = 0;
    for (int b = 'A'; b <= 'z'; ++b)
        letters += QChar::isLetter(char32_t(b)) ? counts[b] : 0;
    for (int b = 0x80; b < 0x100; ++b) {
        const qsizetype n = counts[b];
        if (n == 0)
            continue;
        const QChar ch(high[b - 0x80]);
        if (ch.isNull())
            return std::nullopt;  // a byte the code page has no character for
        nonAscii += n;
        letters += ch.isLetter() ? n : 0;
        if (isRussianLetter(ch)) {
            russian += n;
            const char16_t lower = ch.toLower().unicode();
            frequencies += n * russianFrequency[lower == u'ё' ? u'е' - u'а' : lower - u'а'];
        } else if (!isUsualSign(ch) && !isOtherCyrillicLetter(ch)) {
            odd += n;
        }
    }
    if (russian * 2 <= letters || odd * 10 > nonAscii)
        return std::nullopt;
    return double(frequencies) / double(russian);
}

QString readOneByte(const QByteArray& bytes, const std::array<char16_t, 128>& high)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(b < 0x80 ? char16_t{b} : high[b - 0x80]);
    }
    return text;
}

// How many bytes a UTF-8 sequence starting with `lead` takes; 1 for a byte
// no sequence starts with.
qsizetype sequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

// UTF-8 with a byte or two damaged or cut off is no one-byte code page,
// though it reads in Windows-1251 as Р and С among Serbian letters and
// signs: most of its bytes past ASCII still make well-formed sequences,
// which Russian letters in either code page hardly ever do.
bool looksLikeDamagedUtf8(const QByteArray& bytes)
{
    qsizetype high = 0, inSequences = 0;
    const auto continues
        = [&](qsizetype i) { return i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80; };
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const qsizetype length = sequenceLength(b);
        qsizetype n = 1;
        while (n < length && continues(i + n))
            ++n;
        high += n == length ? length : 1;
        inSequences += length > 1 && n == length ? length : 0;
        i += n == length ? length : 1;
    }
    return inSequences * 2 >= high;
}

}  // namespace

std::optional<std::pair<QString, TextEncoding>> decodeRussianCodePage(const QByteArray& bytes)
{
    if (looksLikeDamagedUtf8(bytes))
        return std::nullopt;
    const ByteCounts counts = countBytes(bytes);
    const std::optional<double> windows = russianScore(counts, Windows1251High);
    const std::optional<double> koi = russianScore(counts, Koi8rHigh);
    if (koi && (!windows || *koi > *windows))
        return std::pair{readOneByte(bytes, Koi8rHigh), TextEncoding::Koi8r};
    if (windows)
        return std::pair{readOneByte(bytes, Windows1251High), TextEncoding::Windows1251};
    return std::nullopt;
}

}  // namespace tastoro::owntext
