// Which bytes make a text, in which encoding, and what is refused.
#include "text_decoding.h"
#include "koi8r.h"
#include "windows1251.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace tastoro::owntext;

// Lets the two enums be column types: addColumn and QFETCH look types up in Qt's meta-type system.
Q_DECLARE_METATYPE(TextError)
Q_DECLARE_METATYPE(TextEncoding)

namespace {

// UTF-16 written out unit by unit, so the test does not lean on the codec
// under test.
QByteArray utf16(const QString& text, bool littleEndian, bool withMark = true)
{
    QByteArray bytes;
    // Adds one 16-bit unit as two bytes. The mark 0xFEFF comes out as FF FE in little-endian order
    // and FE FF in big-endian.
    const auto put = [&](char16_t unit) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    };
    if (withMark)
        put(0xFEFF);
    // Goes by units, not characters, so a surrogate half with no partner passes through unchanged,
    // as one refused row needs.
    for (QChar c : text)
        put(c.unicode());
    return bytes;
}

// Takes values of 0x80 and above without narrowing errors, and zero bytes too, which would end a
// plain C string.
QByteArray bytes(std::initializer_list<unsigned char> values)
{
    QByteArray out;
    for (unsigned char v : values)
        out += static_cast<char>(v);
    return out;
}

// The face lies outside the basic plane, so it takes four bytes in UTF-8 and a surrogate pair in
// UTF-16.
const QString russian = QStringLiteral("Съешь ещё этих булок, Ёжик! 😀\n");

}  // namespace

// decodeText is tested on bytes in memory and readTextFile on files, while the two tables are
// compared with Qt's own codecs where it has them.
class TextDecodingTest : public QObject {
    Q_OBJECT

private slots:
    void decodesOrRefuses_data();
    void decodesOrRefuses();
    void windows1251AgreesWithTheSystemCodec();
    void koi8rAgreesWithTheSystemCodec();
    void fileProblems_data();
    void fileProblems();
    void messagesNameTheProblem();
};

void TextDecodingTest::decodesOrRefuses_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<TextError>("error");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");

    const QByteArray utf8Mark = bytes({0xEF, 0xBB, 0xBF});
    QTest::newRow("utf-8") << russian.toUtf8() << TextError::None << TextEncoding::Utf8 << russian;
    // The expected text is the same as without the mark: the mark is not part of it.
    QTest::newRow("utf-8 with mark") << utf8Mark + russian.toUtf8() << TextError::None << TextEncoding::Utf8 << russian;
    QTest::newRow("utf-16 le") << utf16(russian, true) << TextError::None << TextEncoding::Utf16LittleEndian << russian;
    QTest::newRow("utf-16 be") << utf16(russian, false) << TextError::None << TextEncoding::Utf16BigEndian << russian;
    // Spaces, punctuation and the line break give eight zero high bytes, but the face, D83D DE00,
    // adds one zero low byte. A single zero on the other side must therefore not rule out UTF-16.
    QTest::newRow("utf-16 le without mark")
        << utf16(russian, true, false) << TextError::None << TextEncoding::Utf16LittleEndian << russian;
    QTest::newRow("utf-16 be without mark")
        << utf16(russian, false, false) << TextError::None << TextEncoding::Utf16BigEndian << russian;
    // Here every high byte is zero, as the text is plain ASCII.
    QTest::newRow("utf-16 le without mark, English")
        << utf16(QStringLiteral("Plain text.\r\n"), true, false) << TextError::None << TextEncoding::Utf16LittleEndian
        << QStringLiteral("Plain text.\r\n");
    // "Съешь ещё «булок» — Ёж №5\r\n" byte by byte.
    QTest::newRow("windows-1251") << bytes({0xD1, 0xFA, 0xE5, 0xF8, 0xFC, 0x20, 0xE5, 0xF9, 0xB8,
                                            0x20, 0xAB, 0xE1, 0xF3, 0xEB, 0xEE, 0xEA, 0xBB, 0x20,
                                            0x97, 0x20, 0xA8, 0xE6, 0x20, 0xB9, 0x35, 0x0D, 0x0A})
                                  << TextError::None << TextEncoding::Windows1251
                                  << QStringLiteral("Съешь ещё «булок» — Ёж №5\r\n");

    // KOI8-R's letters are Windows-1251's with capitals and lowercase
    // swapped and the order changed: in capitals or in lowercase, the bytes
    // read as Russian letters in both, and only how often each comes up
    // tells them apart.
    const QString capitals = QStringLiteral("ОСЕНЬ ПРИШЛА В ГОРОД НЕЗАМЕТНО, И ВЕТЕР ГОНИТ ПО МОСТОВОЙ ЖЁЛТЫЕ ЛИСТЬЯ.");
    QTest::newRow("koi8-r capitals") << QByteArray(
        "\xEF\xF3\xE5\xEE\xF8\x20\xF0\xF2\xE9\xFB\xEC\xE1\x20\xF7\x20\xE7\xEF\xF2\xEF\xE4\x20\xEE"
        "\xE5\xFA\xE1\xED\xE5\xF4\xEE\xEF\x2C\x20\xE9\x20\xF7\xE5\xF4\xE5\xF2\x20\xE7\xEF\xEE\xE9\xF4"
        "\x20\xF0\xEF\x20\xED\xEF\xF3\xF4\xEF\xF7\xEF\xEA\x20\xF6\xB3\xEC\xF4\xF9\xE5\x20\xEC\xE9\xF3"
        "\xF4\xF8\xF1\x2E") << TextError::None
                                     << TextEncoding::Koi8r << capitals;
    QTest::newRow("windows-1251 capitals")
        << QByteArray("\xCE\xD1\xC5\xCD\xDC\x20\xCF\xD0\xC8\xD8\xCB\xC0\x20\xC2\x20\xC3\xCE\xD0\xCE\xC4\x20\xCD"
                      "\xC5\xC7\xC0\xCC\xC5\xD2\xCD\xCE\x2C\x20\xC8\x20\xC2\xC5\xD2\xC5\xD0\x20\xC3\xCE\xCD\xC8\xD2"
                      "\x20\xCF\xCE\x20\xCC\xCE\xD1\xD2\xCE\xC2\xCE\xC9\x20\xC6\xA8\xCB\xD2\xDB\xC5\x20\xCB\xC8\xD1"
                      "\xD2\xDC\xDF\x2E")
        << TextError::None << TextEncoding::Windows1251 << capitals;
    // Read as Windows-1251 the same bytes are "ртйчеф нйт", all Russian letters, and nine letters
    // must be enough to decide.
    QTest::newRow("koi8-r capitals, short") << QByteArray("\xF0\xF2\xE9\xF7\xE5\xF4\x20\xED\xE9\xF2") << TextError::None
                                            << TextEncoding::Koi8r << QStringLiteral("ПРИВЕТ МИР");
    // The opposite case pattern: read as Windows-1251 this is "рТЙЧЕФ НЙТ".
    QTest::newRow("koi8-r lowercase") << bytes({0xF0, 0xD2, 0xC9, 0xD7, 0xC5, 0xD4, 0x20, 0xCD, 0xC9, 0xD2})
                                      << TextError::None << TextEncoding::Koi8r << QStringLiteral("Привет мир");
    QTest::newRow("koi8-r running text") << QByteArray(
        "\xEF\xD3\xC5\xCE\xD8\x20\xD0\xD2\xC9\xDB\xCC\xC1\x20\xD7\x20\xC7\xCF\xD2\xCF\xC4\x20"
        "\xCE\xC5\xDA\xC1\xCD\xC5\xD4\xCE\xCF\x2E")
                                         << TextError::None << TextEncoding::Koi8r
                                         << QStringLiteral("Осень пришла в город незаметно.");
    QTest::newRow("windows-1251 running text")
        << QByteArray("\xCE\xF1\xE5\xED\xFC\x20\xEF\xF0\xE8\xF8\xEB\xE0\x20\xE2\x20\xE3\xEE\xF0\xEE\xE4\x20"
                      "\xED\xE5\xE7\xE0\xEC\xE5\xF2\xED\xEE\x2E")
        << TextError::None << TextEncoding::Windows1251 << QStringLiteral("Осень пришла в город незаметно.");

    // Utf8 and the empty text only fill their columns: decodesOrRefuses does not look at them when
    // an error is expected.
    const auto refused = [](const char* tag, const QByteArray& input, TextError error) {
        QTest::newRow(tag) << input << error << TextEncoding::Utf8 << QString();
    };
    // "Café déjà vu, naïve façade" in Latin-1: its accented letters are
    // Russian letters in Windows-1251, but few among Latin ones.
    refused("latin-1",
            QByteArray("Caf\xE9 d\xE9j\xE0 vu, na\xEFve fa\xE7"
                       "ade"),
            TextError::UnknownEncoding);
    // The last letter, D1 80, loses its second byte. D0 and D1 are the letters Р and С in
    // Windows-1251, so broken UTF-8 must not be passed off as that encoding.
    refused("utf-8 cut short", QStringLiteral("Привет, мир").toUtf8().chopped(1), TextError::UnknownEncoding);
    // ED A0 80 would be U+D800, half of a surrogate pair, which UTF-8 may not encode.
    refused("utf-8 encoded surrogate", QStringLiteral("кот ").toUtf8() + bytes({0xED, 0xA0, 0x80}),
            TextError::UnknownEncoding);
    // C0 AF is a two-byte spelling of "/", which has to be the single byte 2F.
    refused("utf-8 overlong slash", QStringLiteral("кот ").toUtf8() + bytes({0xC0, 0xAF}), TextError::UnknownEncoding);
    // The rest is "привет" in Windows-1251. The mark settles the encoding, so no other one is
    // tried after it.
    refused("utf-8 mark, then not utf-8", utf8Mark + QByteArray("\xEF\xF0\xE8\xE2\xE5\xF2"),
            TextError::UnknownEncoding);
    // 0x98 is the one byte that Windows-1251 leaves unassigned; the letters around it are
    // "привет".
    refused("windows-1251 with 0x98", bytes({0xEF, 0xF0, 0xE8, 0x98, 0xE2, 0xE5, 0xF2}), TextError::UnknownEncoding);
    // With a mark the bytes are known to be UTF-16, so an odd length is a broken encoding. Without
    // one, the odd-length row further down gives NotText.
    refused("utf-16 odd length", utf16(russian, true) + 'x', TextError::UnknownEncoding);
    refused("utf-16 lone surrogate", utf16(QString(QChar(0xD83D)) + QStringLiteral("ab"), false),
            TextError::UnknownEncoding);
    // The UTF-32 mark FF FE 00 00 begins with the UTF-16 one. Taken for UTF-16, the data would
    // open with a zero character and give NotText instead.
    refused("utf-32", bytes({0xFF, 0xFE, 0, 0, 0x41, 0, 0, 0}), TextError::UnknownEncoding);
    refused("nul bytes", QByteArray("abc\0def", 7), TextError::NotText);
    // Zero bytes on both sides of the pairs: data, not UTF-16.
    refused("zeros on both sides", QByteArray("ab\0\0cd\0e", 8), TextError::NotText);
    refused("zeros on one side, odd length", QByteArray("a\0b\0c", 5), TextError::NotText);
    // The zero bytes are all in the high halves, as in UTF-16 text, but the decoded control
    // characters rule it out.
    refused("utf-16 without mark, control characters", utf16(QStringLiteral("\u0001\u0002кот\u0003"), true, false),
            TextError::NotText);
    refused("utf-8 mark and nul", utf8Mark + QByteArray("ab\0c", 4), TextError::NotText);
    // Well-formed UTF-16, refused for the U+0000 in the decoded text.
    refused("utf-16 with nul", utf16(QStringLiteral("ab") + QChar(0), true), TextError::NotText);
    refused("empty", QByteArray(), TextError::Empty);
    refused("utf-8 mark alone", utf8Mark, TextError::Empty);
    // Marks are taken off before the check for emptiness, so a file holding nothing else counts as
    // empty.
    refused("utf-16 mark alone", bytes({0xFE, 0xFF}), TextError::Empty);
    // Valid UTF-8 with digits and signs only: there must be at least one letter to type.
    refused("only punctuation", QStringLiteral("... !!! — 1, 2, 3?\n").toUtf8(), TextError::NoLetters);
}

void TextDecodingTest::decodesOrRefuses()
{
    QFETCH(QByteArray, input);
    QFETCH(TextError, error);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);

    const DecodedText decoded = decodeText(input);
    QCOMPARE(decoded.error, error);
    // After a refusal only the error is checked; nothing is promised here about the other two
    // fields.
    if (error == TextError::None) {
        QCOMPARE(decoded.encoding, encoding);
        QCOMPARE(decoded.text, text);
    }
}

// Qt reaches Windows-1251 only through ICU, which the program does not
// count on; where it is there, every entry of the table is checked.
void TextDecodingTest::windows1251AgreesWithTheSystemCodec()
{
    QStringDecoder system("windows-1251");
    // Skipped, not failed: a Qt built without this codec says nothing about the table.
    if (!system.isValid())
        QSKIP("this Qt has no Windows-1251 codec");
    for (int b = 0x80; b <= 0xFF; ++b) {
        // Unassigned in this encoding, so there is no character to compare.
        if (b == 0x98)
            continue;
        const QString expected = system.decode(QByteArray(1, static_cast<char>(b)));
        // The table starts at byte 0x80, so entry 0 is 0x80 and entry 127 is 0xFF.
        QCOMPARE(QString(QChar(Windows1251High[static_cast<std::size_t>(b - 0x80)])), expected);
    }
}

void TextDecodingTest::koi8rAgreesWithTheSystemCodec()
{
    QStringDecoder system("koi8-r");
    if (!system.isValid())
        QSKIP("this Qt has no KOI8-R codec");
    // No byte is left out, as KOI8-R assigns all 128 of the upper half.
    for (int b = 0x80; b <= 0xFF; ++b) {
        const QString expected = system.decode(QByteArray(1, static_cast<char>(b)));
        QCOMPARE(QString(QChar(Koi8rHigh[static_cast<std::size_t>(b - 0x80)])), expected);
    }
}

void TextDecodingTest::fileProblems_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<TextError>("error");
    QTest::newRow("missing") << "missing" << TextError::CannotRead;
    QTest::newRow("folder") << "folder" << TextError::CannotRead;
    QTest::newRow("over 50 MB") << "large" << TextError::TooLarge;
    QTest::newRow("fine") << "fine" << TextError::None;
}

void TextDecodingTest::fileProblems()
{
    QFETCH(QString, kind);
    QFETCH(TextError, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("text.txt"));
    if (kind == QLatin1String("folder")) {
        // A folder under the name of a text file: the path exists but cannot be opened for
        // reading.
        QVERIFY(QDir().mkdir(path));
    } else if (kind != QLatin1String("missing")) {
        // Closed at the end of this branch, so all its bytes are on disk before readTextFile opens
        // it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(russian.toUtf8());
        if (kind == QLatin1String("large"))
            QVERIFY(file.resize(MaxTextFileBytes + 1));  // sparse: nothing is written
    }
    // The large file reads as zero bytes after its first line, yet the answer must be TooLarge:
    // the size decides before the content does.
    const DecodedText decoded = readTextFile(path);
    QCOMPARE(decoded.error, error);
    if (error == TextError::None)
        QCOMPARE(decoded.text, russian);
}

void TextDecodingTest::messagesNameTheProblem()
{
    QVERIFY(errorMessage(TextError::None).isEmpty());
    // A new error has to be added by hand, as the list does not follow the enum.
    for (TextError error : {TextError::CannotRead, TextError::TooLarge, TextError::Empty, TextError::NotText,
                            TextError::UnknownEncoding, TextError::NoLetters, TextError::CannotKeep})
        QVERIFY(errorMessage(error).endsWith(u'.'));
    const QString encodings = errorMessage(TextError::UnknownEncoding);
    // The five encodings the rows above accept; the typist is told what the file could be saved
    // as.
    for (const char* name : {"UTF-8", "UTF-16 LE", "UTF-16 BE", "Windows-1251", "KOI8-R"})
        QVERIFY2(encodings.contains(QLatin1String(name)), name);
    QVERIFY(errorMessage(TextError::NotText).contains(QStringLiteral("нулевые байты")));
}

// Decoding and file reading need no window system, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TextDecodingTest)
#include "tst_text_decoding.moc"
