// Typographic characters in one's own text become what the keyboard types,
// and invisible ones vanish, so that every passage of a book can be typed to
// its end on the Russian and US layouts.
#include "key_rows.h"
#include "keyboard_characters.h"
#include "passages.h"

#include <QtTest>

using namespace tastoro::owntext;
using tastoro::KeyboardLayout;

namespace {

// A Russian page as books set it: dashes between no-break spaces, nested
// guillemets and low quotes, ellipses, soft hyphens where a word may break,
// narrow no-break spaces in numbers and initials, zero-width spaces and
// joiners, a byte order mark left over from a joined file.
const QString russianPage
    = QStringLiteral("\uFEFF— Ты опять за своё? — спросила она.\u00A0— Ну что ж\u2026\n"
                     "Он ответил: «Мне сказали: „приходи к\u00A0семи“, и\u00A0я пришёл». "
                     "В\u202F1905\u2009году тираж был 10\u202F000 экземпляров (с.\u00A012\u201315).\n"
                     "Без\u00ADо\u00ADпас\u00ADность превыше всего \u2014 так писал А.\u202FС.\u00A0Пушкин\u2026 "
                     "Температура упала до \u22125 градусов, а ветер \u2015 до 3\u00D74 метров.\n"
                     "Слово\u200B-\u200Bпаразит, \u2018одинарные\u2019 кавычки и \u201Aнижние\u2018 тоже, "
                     "рост 6\u20322\u2033, №\u00A07, «Сказка\u2011быль», \u2039внутри\u203A\u2060.\n"
                     "Глава\u2007II\u2002\u2014\u2003Наступление\u205F(продолжение)\u3000конец.");

const QString englishPage = QStringLiteral(
    "\u201CIt\u2019s late,\u201D she said\u2014and then, after a pause\u2026 \u2018Isn\u2019t it?\u2019\n"
    "The years 1990\u20131995 saw a \uFB01ne, \uFB02uent style: pages\u00A012\u201318, "
    "temperature \u22123\u00A0F, a 5\u20329\u2033 man, 3\u00D74 grid.\n"
    "Co\u00ADoperation\u200B\u2009is\u00A0key \u2022 non\u2011breaking \u2012 figure \u2010 hyphen.\n"
    "Full\u2011width \uFF21\uFF22\uFF23\uFF01 and \u2039single\u203A quotes, \u201Ehigh\u201F too.");

// Every character of `line` is on the Russian or the US layout, with or
// without Shift; empty when so, otherwise the first that is not.
QString untypeable(const QString& line)
{
    for (uint c : line.toUcs4())
        if (tastoro::unshiftedKey(KeyboardLayout::Russian, c) == 0
            && tastoro::unshiftedKey(KeyboardLayout::English, c) == 0)
            return QStringLiteral("U+%1 in «%2»").arg(c, 4, 16, QLatin1Char('0')).arg(line);
    return {};
}

}  // namespace

class KeyboardCharactersTest : public QObject {
    Q_OBJECT

private slots:
    void becomes_data();
    void becomes();
    void passageTakesTheKeyboardForm_data();
    void passageTakesTheKeyboardForm();
    void everyPassageCanBeTyped_data();
    void everyPassageCanBeTyped();
};

void KeyboardCharactersTest::becomes_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("typed");
    const auto row = [](char32_t c, const char* typed) {
        QTest::addRow("U+%04X", unsigned(c)) << QString::fromUcs4(&c, 1) << QString::fromLatin1(typed);
    };
    // Dashes, hyphens and the minus.
    for (char32_t c : {U'\u2010', U'\u2011', U'\u2012', U'\u2013', U'\u2014', U'\u2015', U'\u2043', U'\u2212',
                       U'\u2E3A', U'\u2E3B', U'\uFE58', U'\uFE63'})
        row(c, "-");
    // Double quotes of every kind, and the double prime.
    for (char32_t c :
         {U'\u00AB', U'\u00BB', U'\u201C', U'\u201D', U'\u201E', U'\u201F', U'\u2033', U'\u02BA', U'\u301D', U'\u301E'})
        row(c, "\"");
    // Single quotes, apostrophes and the prime.
    for (char32_t c : {U'\u2018', U'\u2019', U'\u201A', U'\u201B', U'\u2032', U'\u2035', U'\u2039', U'\u203A',
                       U'\u00B4', U'\u02B9', U'\u02BB', U'\u02BC'})
        row(c, "'");
    row(U'\u2026', "...");
    row(U'\u2025', "..");
    row(U'\u2024', ".");
    row(U'\u00D7', "x");
    row(U'\u2022', "*");
    row(U'\u2044', "/");
    row(U'\u2215', "/");
    row(U'\u02C6', "^");
    row(U'\u02DC', "~");
    row(U'\uFB01', "fi");
    row(U'\uFB03', "ffi");
    row(U'\uFF01', "!");
    row(U'\uFF21', "A");
    row(U'\uFF5E', "~");
    // Every width of space, breaking or not.
    for (char32_t c :
         {U'\u00A0', U'\u2002', U'\u2003', U'\u2007', U'\u2009', U'\u200A', U'\u202F', U'\u205F', U'\u3000'})
        row(c, " ");
    // Invisible: soft hyphen, zero-width space, non-joiner and joiner,
    // direction marks, word joiner, byte order mark, variation selector,
    // combining grapheme joiner, a tag character.
    for (char32_t c : {U'\u00AD', U'\u200B', U'\u200C', U'\u200D', U'\u200E', U'\u200F', U'\u202A', U'\u2060',
                       U'\u2066', U'\uFEFF', U'\uFE0F', U'\u034F', U'\U000E0041'})
        row(c, "");
    // Letters and the keyboard's own signs stay.
    for (char32_t c : {U'ё', U'Ё', U'№', U'é', U'ß', U'\u0301', U'"', U'\'', U'-', U'`'})
        QTest::addRow("U+%04X stays", unsigned(c)) << QString::fromUcs4(&c, 1) << QString::fromUcs4(&c, 1);
}

void KeyboardCharactersTest::becomes()
{
    QFETCH(QString, character);
    QFETCH(QString, typed);
    QCOMPARE(keyboardForm(character), typed);
    QCOMPARE(keyboardForm(QStringLiteral("а") + character + QStringLiteral("б")),
             QStringLiteral("а") + typed + QStringLiteral("б"));
}

// In passages, the form the keyboard types counts towards the 60
// characters, and invisible characters neither count nor part words.
void KeyboardCharactersTest::passageTakesTheKeyboardForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("dash between no-break spaces")
        << QStringLiteral("Москва\u00A0\u2014 столица") << QStringLiteral("Москва - столица");
    QTest::newRow("nested quotes") << QStringLiteral("«Он сказал: „да“»") << QStringLiteral("\"Он сказал: \"да\"\"");
    QTest::newRow("soft hyphens join the word")
        << QStringLiteral("Без\u00ADо\u00ADпас\u00ADность") << QStringLiteral("Безопасность");
    QTest::newRow("zero-width characters")
        << QStringLiteral("\uFEFFсло\u200Bво\u200D \u2060 \u200Bдело") << QStringLiteral("слово дело");
    QTest::newRow("only invisible between words")
        << QStringLiteral("один \u00AD\u200B два") << QStringLiteral("один два");
    // 56 letters and an ellipsis are 59 characters: the next word does not fit.
    QTest::newRow("an ellipsis is three characters")
        << QString(56, u'а') + QStringLiteral("\u2026 я") << QString(56, u'а') + QStringLiteral("...");
    // 59 letters and a soft hyphen: 59 characters, so the next word fits.
    QTest::newRow("a soft hyphen is none") << QString(29, u'а') + u'\u00AD' + QString(29, u'б') + QStringLiteral(" я")
                                           << QString(29, u'а') + QString(29, u'б') + QStringLiteral(" я");
}

void KeyboardCharactersTest::passageTakesTheKeyboardForm()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(passageAt(text, 0).line, line);
}

void KeyboardCharactersTest::everyPassageCanBeTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Russian") << russianPage;
    QTest::newRow("English") << englishPage;
}

// From the first passage to the wrap, each is typeable to its end, and
// together they hold every word of the page.
void KeyboardCharactersTest::everyPassageCanBeTyped()
{
    QFETCH(QString, text);
    QString typed;
    qsizetype position = 0;
    for (bool wrapped = false; !wrapped;) {
        const Passage p = passageAt(text, position);
        QVERIFY(!p.line.isEmpty());
        const QString problem = untypeable(p.line);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        typed += p.line + u' ';
        position = p.next;
        wrapped = p.wrapped;
        QVERIFY(typed.size() < 10 * text.size());
    }
    QCOMPARE(typed.simplified(), keyboardForm(text).simplified());
}

QTEST_GUILESS_MAIN(KeyboardCharactersTest)
#include "tst_keyboard_characters.moc"
