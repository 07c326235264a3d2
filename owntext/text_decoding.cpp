#include "text_decoding.h"

#include "windows1251.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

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

bool isRussianLetter(QChar c)
{
    return (c >= u'А' && c <= u'я') || c == u'Ё' || c == u'ё';
}

std::optional<QString> decodeWindows1251(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    qsizetype letters = 0, russian = 0, russianCapitals = 0;
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        const char16_t c = b < 0x80 ? char16_t{b} : Windows1251High[b - 0x80];
        if (c == 0)
            return std::nullopt;  // 0x98, which has no character
        const QChar ch(c);
        *out++ = ch;
        if (isRussianLetter(ch)) {
            ++russian;
            russianCapitals += ch.isUpper() ? 1 : 0;
        }
        letters += ch.isLetter() ? 1 : 0;
    }
    if (russian * 2 <= letters || russianCapitals * 2 >= russian)
        return std::nullopt;
    return text;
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
            "UTF-16 LE и UTF-16 BE с BOM и Windows-1251.");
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
    if (bytes.contains('\0'))
        return failure(TextError::NotText);
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return decoded(decodeUtf8(QByteArrayView(bytes).sliced(3)), TextEncoding::Utf8);
    if (std::optional<QString> text = decodeUtf8(bytes))
        return decoded(std::move(text), TextEncoding::Utf8);
    return decoded(decodeWindows1251(bytes), TextEncoding::Windows1251);
}

DecodedText readTextFile(const QString& path)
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
    return decodeText(bytes);
}

}  // namespace tastoro::owntext
