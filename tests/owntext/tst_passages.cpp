// Passages of the typist's own text: whole words up to 60 characters,
// cleaned like a pasted line, long words in pieces, and back to the start
// after the end.
#include "passages.h"
#include "typeable_text.h"

#include <QtTest>

using namespace tastoro::owntext;

namespace {

// Builds words of an exact length; c is one UTF-16 unit, so n is both the number of characters and
// the distance in positions.
QString repeated(QChar c, int n)
{
    return QString(n, c);
}

// Counts code points, so a surrogate pair is one character; size() would count it as two.
qsizetype characters(const QString& text)
{
    return text.toUcs4().size();
}

}  // namespace

// Two functions are under test: passageAt, which cuts a line at a position and says where the next
// begins, and passageStart, which moves a stray position back to where a passage may begin.
// Positions are UTF-16 units of the raw text, while the limit of 60 applies to the cleaned line.
class PassagesTest : public QObject {
    Q_OBJECT

private slots:
    void passage_data();
    void passage();
    void walkingThroughLosesNothing();
    void passageStart_data();
    void passageStart();
};

void PassagesTest::passage_data()
{
    QTest::addColumn<QString>("text");
    // May be out of range: negative and past-the-end values are part of the contract.
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<QString>("line");
    // Where the following passage starts in the raw text, or 0 when this one reached the end.
    QTest::addColumn<qsizetype>("next");
    QTest::addColumn<bool>("wrapped");

    const QString river
        = QStringLiteral("Утром мы пошли к реке, где туман ещё лежал над водой, и долго смотрели на лодки.");
    // 56. The line before it has 55 characters, and the space between them belongs to neither
    // passage.
    const qsizetype secondHalf = river.indexOf(QStringLiteral("долго"));
    QTest::newRow("whole words up to 60")
        << river << qsizetype(0) << QStringLiteral("Утром мы пошли к реке, где туман ещё лежал над водой, и")
        << secondHalf << false;
    QTest::newRow("the last passage") << river << secondHalf << QStringLiteral("долго смотрели на лодки.")
                                      << qsizetype(0) << true;

    // The pair \r\n becomes one space, as the tab does, and the break at the very end leaves
    // nothing.
    QTest::newRow("line break and tab inside") << QStringLiteral("Первая строка\r\nвторая\tстрока\n") << qsizetype(0)
                                               << QStringLiteral("Первая строка вторая строка") << qsizetype(0) << true;
    // The no-break space and the line breaks belong to the same run as the spaces around them, and
    // runs at the edges vanish.
    QTest::newRow("runs of spaces") << QStringLiteral("  один    два \u00A0\n\n  три  ") << qsizetype(0)
                                    << QStringLiteral("один два три") << qsizetype(0) << true;
    QTest::newRow("control characters vanish") << QStringLiteral("оди\u0007н \u0001\u0002 два\u001B") << qsizetype(0)
                                               << QStringLiteral("один два") << qsizetype(0) << true;
    // Thirty letters of two units each, a space and 29 more letters make a cleaned line of 30 + 1
    // + 29 = 60. In the raw text they take 60 + 1 + 29 = 90 units, so "в", after one more space,
    // is at 91: next counts raw units.
    QTest::newRow("decomposed letters count once")
        << repeated(QChar(u'и'), 30).replace(QStringLiteral("и"), QStringLiteral("и\u0306")) + u' '
               + repeated(QChar(u'б'), 29) + QStringLiteral(" в")
        << qsizetype(0) << repeated(QChar(u'й'), 30) + u' ' + repeated(QChar(u'б'), 29) << qsizetype(91) << false;
    // 29 + 1 + 30: the limit itself still fits, so no word is left for a second passage.
    QTest::newRow("exactly 60") << repeated(QChar(u'а'), 29) + u' ' + repeated(QChar(u'б'), 30) << qsizetype(0)
                                << repeated(QChar(u'а'), 29) + u' ' + repeated(QChar(u'б'), 30) << qsizetype(0) << true;

    const QString longWord = repeated(QChar(u'а'), 61);
    // Only a word longer than a whole passage is cut. The last letter is then a passage of its
    // own, as the next row shows.
    QTest::newRow("61 letters: the first 60")
        << longWord << qsizetype(0) << repeated(QChar(u'а'), 60) << qsizetype(60) << false;
    QTest::newRow("61 letters: the last") << longWord << qsizetype(60) << QStringLiteral("а") << qsizetype(0) << true;
    const QString afterShort = QStringLiteral("кот ") + repeated(QChar(u'б'), 70);
    // 56 more characters would fit after "кот ", but a word is never begun on a line where it has
    // to be cut; it starts at 4 on a new line.
    QTest::newRow("long word waits for its own passage")
        << afterShort << qsizetype(0) << QStringLiteral("кот") << qsizetype(4) << false;
    // 4 + 60 = 64, with ten letters left for the next piece.
    QTest::newRow("long word, first piece")
        << afterShort << qsizetype(4) << repeated(QChar(u'б'), 60) << qsizetype(64) << false;

    QTest::newRow("past the end: from the start")
        << QStringLiteral("один два") << qsizetype(100) << QStringLiteral("один два") << qsizetype(0) << true;
    // Position 8 is just behind "два", with only blanks after it. Instead of an empty line the
    // text starts over.
    QTest::newRow("only spaces left: from the start")
        << QStringLiteral("один два \n ") << qsizetype(8) << QStringLiteral("один два") << qsizetype(0) << true;
    QTest::newRow("negative position") << QStringLiteral("один два") << qsizetype(-3) << QStringLiteral("один два")
                                       << qsizetype(0) << true;
    // The one case with an empty line. It still reports wrapped, so a loop that runs until the
    // wrap ends here too.
    QTest::newRow("nothing to type") << QStringLiteral(" \n\t\u0007 ") << qsizetype(0) << QString() << qsizetype(0)
                                     << true;
}

void PassagesTest::passage()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, position);
    QFETCH(QString, line);
    QFETCH(qsizetype, next);
    QFETCH(bool, wrapped);

    const Passage p = passageAt(text, position);
    QCOMPARE(p.line, line);
    QCOMPARE(p.next, next);
    QCOMPARE(p.wrapped, wrapped);
}

// From the start to the wrap, every passage is a typeable line and together
// they hold every character of the cleaned text, once and in order.
void PassagesTest::walkingThroughLosesNothing()
{
    QString text;
    for (int i = 0; i < 400; ++i) {
        // Words of 1 to 13 letters, running through the 32 letters from а to я.
        text += repeated(QChar(u'а' + i % 32), 1 + (i * 7) % 13);
        // Adds 131 letters to the same word: at i = 17 it has 3 + 131 = 134, which needs pieces of
        // 60, 60 and 14.
        if (i % 50 == 17)
            text += QStringLiteral("й") + repeated(QChar(u'ы'), 130);
        // A decomposed letter and a control character at the end of a word, so that raw and
        // cleaned lengths differ along the way.
        if (i % 9 == 4)
            text += QStringLiteral("и\u0306\u0007");
        // Where both divisors match, as at i = 0, the line breaks win.
        text += i % 11 == 0  ? QStringLiteral("\r\n\r\n")
                : i % 7 == 0 ? QStringLiteral(" \t\u00A0")
                             : QStringLiteral(" ");
    }

    QString typed;
    qsizetype position = 0;
    int passages = 0;
    for (bool wrapped = false; !wrapped; ++passages) {
        QVERIFY2(passages < 1000, "never wraps");
        const Passage p = passageAt(text, position);
        QVERIFY(!p.line.isEmpty());
        QVERIFY2(characters(p.line) <= PassageLength, qPrintable(p.line));
        QVERIFY(!p.line.startsWith(u' ') && !p.line.endsWith(u' ') && !p.line.contains(QStringLiteral("  ")));
        // Cleaning the line once more must change nothing, so it can be typed and compared as it
        // stands.
        QCOMPARE(tastoro::comparableForm(tastoro::typeableLine(p.line)), p.line);
        // Each passage but the last must move forward; otherwise the walk would repeat itself.
        QVERIFY(p.wrapped || p.next > position);
        typed += p.line;
        position = p.next;
        wrapped = p.wrapped;
    }
    QCOMPARE(position, 0);
    // The blanks between two passages are in neither line, so only the characters other than
    // spaces can be compared.
    typed.remove(u' ');
    QString all = tastoro::comparableForm(tastoro::typeableLine(text));
    // The no-break spaces are a different character and have to be removed on their own.
    all.remove(u' ').remove(u'\u00A0');
    QCOMPARE(typed, all);
}

void PassagesTest::passageStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<qsizetype>("start");

    const QString emoji = QStringLiteral("кот 😀😀 пёс");  // the faces at 4 to 7
    QTest::newRow("a word start stays") << emoji << qsizetype(4) << qsizetype(4);
    QTest::newRow("inside a surrogate pair") << emoji << qsizetype(5) << qsizetype(4);
    // Faces with no space between them form one word, so the second one, though a whole character,
    // leads back to 4.
    QTest::newRow("between two faces") << emoji << qsizetype(6) << qsizetype(4);
    QTest::newRow("mid-word") << emoji << qsizetype(10) << qsizetype(9);
    QTest::newRow("the word's last letter") << emoji << qsizetype(2) << qsizetype(0);
    // 3 is the space. Nothing is cut there, as passageAt skips blanks at the front.
    QTest::newRow("between words stays") << emoji << qsizetype(3) << qsizetype(3);
    QTest::newRow("the end stays") << emoji << emoji.size() << emoji.size();
    // Not clamped to the size: out-of-range places are left to the caller, and passageAt starts
    // over from them.
    QTest::newRow("past the end stays") << emoji << emoji.size() + 5 << emoji.size() + 5;
    // 4 is the combining breve; the letter it belongs to begins the word at 3.
    QTest::newRow("inside a decomposed letter") << QStringLiteral("мо и\u0306од") << qsizetype(4) << qsizetype(3);

    // A word of 130 letters after "кот " is cut at 64 and 124.
    const QString longWord = QStringLiteral("кот ") + repeated(QChar(u'б'), 130);
    // The cuts count from the word's start at 4: 4 + 60 = 64 and 64 + 60 = 124. They are real
    // passage starts, so a place reached inside a long word survives.
    QTest::newRow("a cut of a long word stays") << longWord << qsizetype(64) << qsizetype(64);
    QTest::newRow("the second cut stays") << longWord << qsizetype(124) << qsizetype(124);
    QTest::newRow("inside the first piece") << longWord << qsizetype(30) << qsizetype(4);
    QTest::newRow("inside the second piece") << longWord << qsizetype(100) << qsizetype(64);
    // 130 lies in the last piece, the ten letters from 124 to 133.
    QTest::newRow("inside the last piece") << longWord << qsizetype(130) << qsizetype(124);
}

void PassagesTest::passageStart()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, position);
    QFETCH(qsizetype, start);
    // Qualified because the plain name would find this test slot itself.
    QCOMPARE(tastoro::owntext::passageStart(text, position), start);
}

// Runs without a display, as the passages are cut with string functions alone.
QTEST_GUILESS_MAIN(PassagesTest)
#include "tst_passages.moc"
