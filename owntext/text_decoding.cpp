#include "text_decoding.h"

#include "koi8r.h"
#include "windows1251.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace tastoro::owntext {

namespace {

DecodedText failure(TextError error)
{
    DecodedText result;
    result.error = error;
    return result;
}

bool startsWith(const QByteArray& bytes, std::initializer_list<unsigned char> mark)
{
    if (bytes.size() < static_cast<qsizetype>(mark.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char b : mark)
        if (static_cast<unsigned char>(bytes[i++]) != b)
            return false;
    return true;
}

// Strict: a sequence cut short at the end is an error too, not a state
// kept for more bytes.
std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// By hand, since Qt's decoder lets an odd byte and unpaired surrogates pass.
std::optional<QString> decodeUtf16(QByteArrayView bytes, bool littleEndian)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = QChar(littleEndian ? char16_t(first | second << 8) : char16_t(second | first << 8));
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return std::nullopt;
    }
    return text;
}

DecodedText decoded(std::optional<QString> text, TextEncoding encoding);

bool isRussianLetter(QChar c)
{
    return (c >= u'А' && c <= u'я') || c == u'Ё' || c == u'ё';
}

// How often each letter from а to я comes up in Russian prose, in tenths
// of a per cent (ё counted with е).
constexpr std::array<int, 32> russianFrequency{
    80, 16, 45, 17, 30, 85, 9, 16, 74, 12, 35, 44, 32, 67, 110, 28,
    47, 55, 63, 26, 3, 10, 5, 14, 7, 4, 1, 19, 17, 3, 6, 20,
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
    const auto continues = [&](qsizetype i) {
        return i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80;
    };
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

// Windows-1251 or KOI8-R, whichever reads more like Russian. The same bytes
// often make Russian letters in both (KOI8-R's capitals are Windows-1251's
// lowercase letters and the other way round), but only in the right code
// page do the letters come up as often as in Russian text.
DecodedText decodeOneByte(const QByteArray& bytes)
{
    if (looksLikeDamagedUtf8(bytes))
        return failure(TextError::UnknownEncoding);
    const ByteCounts counts = countBytes(bytes);
    const std::optional<double> windows = russianScore(counts, Windows1251High);
    const std::optional<double> koi = russianScore(counts, Koi8rHigh);
    if (koi && (!windows || *koi > *windows))
        return decoded(readOneByte(bytes, Koi8rHigh), TextEncoding::Koi8r);
    if (windows)
        return decoded(readOneByte(bytes, Windows1251High), TextEncoding::Windows1251);
    return failure(TextError::UnknownEncoding);
}

// Characters of the alphabets and signs a text file of this program's
// users is written in: Latin, Greek, Cyrillic and the general punctuation.
bool isCommonCharacter(QChar c)
{
    return c.unicode() < 0x0530 || (c.unicode() >= 0x2010 && c.unicode() < 0x2060) || c == u'№' || c == u'€';
}

// UTF-16 without a byte order mark, in whichever byte order gives mostly
// common characters; read the wrong way round, Latin and Cyrillic letters
// turn into CJK ideographs and other far-off signs. Zero bytes, the high
// byte of every ASCII character, are what sent the bytes here.
std::optional<std::pair<QString, TextEncoding>> decodeUtf16WithoutMark(const QByteArray& bytes)
{
    std::optional<std::pair<QString, TextEncoding>> best;
    qsizetype bestCommon = 0;
    for (bool littleEndian : {true, false}) {
        std::optional<QString> text = decodeUtf16(bytes, littleEndian);
        if (!text)
            continue;
        const auto common = static_cast<qsizetype>(std::count_if(text->cbegin(), text->cend(), isCommonCharacter));
        if (common * 2 > text->size() && common > bestCommon) {
            bestCommon = common;
            best.emplace(std::move(*text),
                         littleEndian ? TextEncoding::Utf16LittleEndian : TextEncoding::Utf16BigEndian);
        }
    }
    return best;
}

// Control characters no text file holds, as pairs of bytes of other data
// would give.
bool hasOddControls(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f')
            return true;
    return false;
}

bool containsLetter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (QChar::isLetter(c))
            return true;
    }
    return false;
}

DecodedText decoded(std::optional<QString> text, TextEncoding encoding)
{
    if (!text)
        return failure(TextError::UnknownEncoding);
    if (text->isEmpty())
        return failure(TextError::Empty);
    if (text->contains(QChar(0)))
        return failure(TextError::NotText);
    if (!containsLetter(*text))
        return failure(TextError::NoLetters);
    DecodedText result;
    result.encoding = encoding;
    result.text = std::move(*text);
    return result;
}

}  // namespace

QString errorMessage(TextError error)
{
    switch (error) {
    case TextError::None:
        return {};
    case TextError::CannotRead:
        return QCoreApplication::translate("OwnText", "Не удалось прочитать файл.");
    case TextError::TooLarge:
        return QCoreApplication::translate("OwnText", "Файл слишком большой: больше 50 МБ.");
    case TextError::Empty:
        return QCoreApplication::translate("OwnText", "Файл пуст.");
    case TextError::NotText:
        return QCoreApplication::translate("OwnText", "Файл не похож на текст: в нём есть нулевые байты.");
    case TextError::UnknownEncoding:
        return QCoreApplication::translate(
            "OwnText",
            "Не удалось определить кодировку файла. Подходят UTF-8 (с BOM или без), "
            "UTF-16 LE и UTF-16 BE (с BOM или без), Windows-1251 и KOI8-R.");
    case TextError::NoLetters:
        return QCoreApplication::translate("OwnText", "В файле нет ни одной буквы.");
    case TextError::CannotKeep:
        return QCoreApplication::translate("OwnText", "Не удалось сохранить копию текста в папке данных.");
    }
    return {};
}

DecodedText decodeText(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return failure(TextError::Empty);
    // UTF-32 begins with a UTF-16 mark and would pass for it.
    if (startsWith(bytes, {0xFF, 0xFE, 0x00, 0x00}) || startsWith(bytes, {0x00, 0x00, 0xFE, 0xFF}))
        return failure(TextError::UnknownEncoding);
    if (startsWith(bytes, {0xFF, 0xFE}))
        return decoded(decodeUtf16(QByteArrayView(bytes).sliced(2), true),
                       TextEncoding::Utf16LittleEndian);
    if (startsWith(bytes, {0xFE, 0xFF}))
        return decoded(decodeUtf16(QByteArrayView(bytes).sliced(2), false),
                       TextEncoding::Utf16BigEndian);
    if (bytes.contains('\0')) {
        auto text = decodeUtf16WithoutMark(bytes);
        if (!text || hasOddControls(text->first))
            return failure(TextError::NotText);
        return decoded(std::move(text->first), text->second);
    }
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return decoded(decodeUtf8(QByteArrayView(bytes).sliced(3)), TextEncoding::Utf8);
    if (std::optional<QString> text = decodeUtf8(bytes))
        return decoded(std::move(text), TextEncoding::Utf8);
    return decodeOneByte(bytes);
}

DecodedText readTextFile(const QString& path, QByteArray* bytesRead)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return failure(TextError::CannotRead);
    if (info.size() > MaxTextFileBytes)
        return failure(TextError::TooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(TextError::CannotRead);
    // One byte more than allowed tells a file that grew since it was sized.
    const QByteArray bytes = file.read(MaxTextFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failure(TextError::CannotRead);
    if (bytes.size() > MaxTextFileBytes)
        return failure(TextError::TooLarge);
    if (bytesRead)
        *bytesRead = bytes;
    return decodeText(bytes);
}

}  // namespace tastoro::owntext
