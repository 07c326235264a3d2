// A text file of the typist's own, read into a string: UTF-8 with or without
// a byte order mark, UTF-16 in either byte order with or without one, and
// Windows-1251 or KOI8-R for files that are not UTF-8 but read as Russian
// text in one of them.
#pragma once

#include <QByteArray>
#include <QString>

namespace tastoro::owntext {

inline constexpr qint64 MaxTextFileBytes = 50 * 1024 * 1024;

enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Windows1251, Koi8r };

enum class TextError {
    None,
    CannotRead,       // missing, a folder, or a read error
    TooLarge,         // over MaxTextFileBytes
    Empty,            // no bytes, or a byte order mark alone
    NotText,          // NUL characters, or zero bytes that are not UTF-16
    UnknownEncoding,  // none of the accepted encodings fits
    NoLetters,        // nothing to practise on
    CannotKeep,       // the copy in the data folder could not be written
};

// What to tell the typist, in Russian; empty for TextError::None.
QString errorMessage(TextError error);

struct DecodedText {
    TextError error = TextError::None;
    TextEncoding encoding = TextEncoding::Utf8;
    QString text;  // without the byte order mark

    bool ok() const { return error == TextError::None; }
};

// Bytes without a byte order mark are UTF-16 when they hold zero bytes and
// read in one byte order as mostly Latin, Greek or Cyrillic text; UTF-8 when they are valid UTF-8; and
// otherwise Windows-1251 or KOI8-R when that gives mostly Russian letters,
// with few odd signs among them, whichever gives letters as frequent as in
// Russian text. This turns away Latin-1 (which reads as a scattering of
// Russian letters among Latin ones) and damaged UTF-8 (Р and С among odd
// signs), and tells KOI8-R from Windows-1251 in capitals or lowercase alike.
DecodedText decodeText(const QByteArray& bytes);

// The file at `path`, refused before reading when it is too large; its
// bytes go to `bytes` when asked for.
DecodedText readTextFile(const QString& path, QByteArray* bytes = nullptr);

}  // namespace tastoro::owntext
