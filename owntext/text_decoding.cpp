#include "text_decoding.h"

#include "russian_code_pages.h"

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
        return QCoreApplication::translate("OwnText",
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
        return decoded(decodeUtf16(QByteArrayView(bytes).sliced(2), true), TextEncoding::Utf16LittleEndian);
    if (startsWith(bytes, {0xFE, 0xFF}))
        return decoded(decodeUtf16(QByteArrayView(bytes).sliced(2), false), TextEncoding::Utf16BigEndian);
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
    if (auto text = decodeRussianCodePage(bytes))
        return decoded(std::move(text->first), text->second);
    return failure(TextError::UnknownEncoding);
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
