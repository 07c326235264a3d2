// The kept copy of the typist's own text and the place reached in it, across
// restarts (a new object on the same data folder).
#include "own_text.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tastoro::owntext;
using tastoro::wordlines::Script;

Q_DECLARE_METATYPE(TextError)

namespace {

// Three passages long, and the tests count on where they start: 0, 56 ("долго") and 114 ("том").
// The first line has 55 characters, and " долго" would make it 61, one over the limit of 60.
// Rewording the text moves the 56 that the place rows write out as a number.
const QString story = QStringLiteral("Утром мы пошли к реке, где туман ещё лежал над водой, и долго смотрели на лодки. "
                                     "Потом ветер разогнал туман, и на том берегу показались дома.");

// True only if every byte went out. WriteOnly truncates, so a file already at the path is replaced
// whole, which the tests with damaged files rely on. The folder is not created here and must
// exist.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

// Qt Test runs each private slot as a test, except init, which it calls before every test and data
// row, and the slots ending in _data, which supply the rows. A restart is played by a second
// OwnText on data_: it shares no object with the first, so what it knows comes from the files
// there.
class OwnTextTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void copySurvivesTheOriginal();
    void placeKeptAcrossRestart();
    void wrapsAroundAtTheEnd();
    void refusedFileKeepsTheText();
    void anotherFileStartsAtItsBeginning();
    void damagedPlace_data();
    void damagedPlace();
    void folderThatCannotHoldTheCopy();
    void damagedCopy_data();
    void damagedCopy();
    void placeFromAFile_data();
    void placeFromAFile();
    void twoProgramsOnOneFolder();
    void wordsForWordLines();

private:
    // Owns the folder that holds both paths below; replacing the object deletes the old folder
    // with everything in it.
    std::unique_ptr<QTemporaryDir> dir_;
    // Only a path: init leaves the folder uncreated, so the tests also cover adopt making it.
    QString data_;
    // Lies outside data_, so removing or rewriting it does not touch the kept copy.
    QString source_;
};

void OwnTextTest::init()
{
    // A fresh folder each time, so no copy or place from an earlier test or row is found.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    data_ = dir_->filePath(QStringLiteral("data"));
    source_ = dir_->filePath(QStringLiteral("story.txt"));
    QVERIFY(writeFile(source_, story.toUtf8()));
}

void OwnTextTest::copySurvivesTheOriginal()
{
    // "Привет, мир" in Windows-1251: kept as UTF-8.
    QVERIFY(writeFile(source_, QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0")));
    // The temporary object is gone at the end of this statement, so nothing in memory can help the
    // check below.
    QCOMPARE(OwnText(data_).adopt(source_), TextError::None);
    // With the chosen file removed, the text can only come from the copy in the data folder.
    QVERIFY(QFile::remove(source_));

    const OwnText restarted(data_);
    QVERIFY(restarted.hasText());
    QCOMPARE(restarted.text(), QStringLiteral("Привет, мир"));
    QFile copy(QDir(data_).filePath(QStringLiteral("owntext.txt")));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // Compares raw bytes: the copy has no byte order mark and no added line break.
    QCOMPARE(copy.readAll(), QStringLiteral("Привет, мир").toUtf8());
}

void OwnTextTest::placeKeptAcrossRestart()
{
    {
        OwnText own(data_);
        // The data folder does not exist yet, which counts as having no text.
        QVERIFY(!own.hasText());
        QCOMPARE(own.adopt(source_), TextError::None);
        QCOMPARE(own.passage().line, QStringLiteral("Утром мы пошли к реке, где туман ещё лежал над водой, и"));
        // Moves from 0 to 56; the block then ends, so the next object has only the place file to
        // go by.
        QVERIFY(own.advance());
    }
    const OwnText restarted(data_);
    QCOMPARE(restarted.position(), story.indexOf(QStringLiteral("долго")));
    QCOMPARE(restarted.passage().line, QStringLiteral("долго смотрели на лодки. Потом ветер разогнал туман, и на"));
}

void OwnTextTest::wrapsAroundAtTheEnd()
{
    OwnText own(data_);
    QCOMPARE(own.adopt(source_), TextError::None);
    const QString first = own.passage().line;
    QStringList seen;
    // Runs twice, for the passages at 0 and 56. The one at 114 reaches the end of the text and is
    // marked wrapped already while it is shown, before advance is called on it.
    while (!own.passage().wrapped) {
        seen << own.passage().line;
        QVERIFY(own.advance());
        // Ends the loop with a failure if the place ever stops moving towards the end.
        QVERIFY(seen.size() < 10);
    }
    QCOMPARE(own.passage().line, QStringLiteral("том берегу показались дома."));
    QVERIFY(own.advance());
    QCOMPARE(own.position(), 0);
    // Read while own is still alive, so the return to 0 must already be on disk when advance
    // returns, not written by the destructor.
    QCOMPARE(OwnText(data_).passage().line, first);
}

void OwnTextTest::refusedFileKeepsTheText()
{
    OwnText own(data_);
    QCOMPARE(own.adopt(source_), TextError::None);
    // Leaves the start first: at place 0, a wrongful reset by a refused file would go unnoticed.
    QVERIFY(own.advance());
    const qsizetype place = own.position();
    const QString bad = dir_->filePath(QStringLiteral("binary.bin"));
    // The length is given because a QByteArray made from a plain C string would stop at the zero
    // byte and hold just "ab".
    QVERIFY(writeFile(bad, QByteArray("ab\0cd", 5)));

    QCOMPARE(own.adopt(bad), TextError::NotText);
    QCOMPARE(own.adopt(dir_->filePath(QStringLiteral("missing.txt"))), TextError::CannotRead);
    QCOMPARE(own.text(), story);
    QCOMPARE(own.position(), place);
    // The files must be as untouched as the object: a restart after the two refusals finds the
    // same place.
    QCOMPARE(OwnText(data_).position(), place);
}

void OwnTextTest::anotherFileStartsAtItsBeginning()
{
    OwnText own(data_);
    QCOMPARE(own.adopt(source_), TextError::None);
    // Puts the old place at 56, beyond the 20 characters of the next text, so a place carried over
    // would not fit it.
    QVERIFY(own.advance());
    const QString other = dir_->filePath(QStringLiteral("other.txt"));
    QVERIFY(writeFile(other, QStringLiteral("Совсем другой текст.").toUtf8()));
    QCOMPARE(own.adopt(other), TextError::None);
    QCOMPARE(own.position(), 0);
    QCOMPARE(OwnText(data_).passage().line, QStringLiteral("Совсем другой текст."));
}

void OwnTextTest::damagedPlace_data()
{
    // Raw contents of the place file, here without a text hash; placeFromAFile covers the form
    // with one.
    QTest::addColumn<QByteArray>("place");
    QTest::addColumn<qsizetype>("position");
    QTest::newRow("sound") << QByteArray("56\n") << qsizetype(56);
    // The text's size, 141, is still a valid place, while 142 in the next row is not and falls
    // back to 0.
    QTest::newRow("the end") << QByteArray::number(story.size()) << story.size();
    QTest::newRow("past the end") << QByteArray::number(story.size() + 1) << qsizetype(0);
    QTest::newRow("negative") << QByteArray("-5") << qsizetype(0);
    // The leading digits are not used: a field that is not wholly a number gives 0, not 12.
    QTest::newRow("not a number") << QByteArray("12abc") << qsizetype(0);
    QTest::newRow("empty") << QByteArray() << qsizetype(0);
}

void OwnTextTest::damagedPlace()
{
    QFETCH(QByteArray, place);
    QFETCH(qsizetype, position);
    // Must come before the place is written: adopt creates the folder and writes a place of its
    // own, which the row then overwrites.
    QCOMPARE(OwnText(data_).adopt(source_), TextError::None);
    QVERIFY(writeFile(QDir(data_).filePath(QStringLiteral("owntext-place.txt")), place));

    const OwnText restarted(data_);
    QCOMPARE(restarted.position(), position);
    // Holds for the place at the very end too, where no words are left and the passage is taken
    // from the beginning again.
    QVERIFY(!restarted.passage().line.isEmpty());
}

void OwnTextTest::folderThatCannotHoldTheCopy()
{
    // A plain file takes the folder's path, so the folder cannot be made and the copy has nowhere
    // to go.
    QVERIFY(writeFile(data_, "a file where the folder should be"));
    OwnText own(data_);
    QCOMPARE(own.adopt(source_), TextError::CannotKeep);
    // A text that could not be kept is not taken into memory either, so the object never shows one
    // that a restart would lose.
    QVERIFY(!own.hasText());
}

void OwnTextTest::wordsForWordLines()
{
    // The last word is written with и and a separate combining breve, to be found as the composed
    // "йод".
    QVERIFY(writeFile(source_, QStringLiteral("Море, море! Синее МОРЕ и ЧПУ, что-то... Sea и\u0306од").toUtf8()));
    OwnText own(data_);
    QCOMPARE(own.adopt(source_), TextError::None);
    QCOMPARE(own.mainScript(), Script::Cyrillic);
    // Lowercase, each word once, in order of first appearance: "Море", "море" and "МОРЕ" give a
    // single entry. "ЧПУ" and "что-то" give none, and "Sea" is listed only under Latin.
    const std::vector<std::u32string> expected{U"море", U"синее", U"и", U"йод"};
    QVERIFY(own.words(Script::Cyrillic) == expected);
    QVERIFY(own.words(Script::Latin) == std::vector<std::u32string>{U"sea"});
}

// The copy in the data folder is read back as a chosen file is read: one
// that could not be chosen is no text, and the typist is asked for one.
void OwnTextTest::damagedCopy_data()
{
    QTest::addColumn<QByteArray>("copy");
    QTest::addColumn<QString>("text");  // empty: no text
    const QByteArray sound = story.toUtf8();
    QTest::newRow("sound") << sound << story;
    QTest::newRow("with a byte order mark") << "\xEF\xBB\xBF" + sound << story;
    QByteArray broken = sound;
    // Byte 10 is the first space, after the five two-byte letters of "Утром". 0xFF occurs nowhere
    // in UTF-8, so one bad byte makes the whole copy unreadable.
    broken[10] = '\xFF';
    QTest::newRow("an invalid byte") << broken << QString();
    // Four letters take 8 bytes; the ninth is the first half of "м".
    QTest::newRow("cut inside a letter") << sound.left(9) << QString();
    QTest::newRow("no letters") << QByteArray("... 1, 2, 3 !!!\n") << QString();
    QTest::newRow("nul bytes") << QByteArray("abc\0def", 7) << QString();
    QTest::newRow("empty") << QByteArray() << QString();
    // Only a marker: damagedCopy builds the large file itself, so the row need not carry 50 MB.
    QTest::newRow("over 50 MB") << QByteArray("huge") << QString();
}

void OwnTextTest::damagedCopy()
{
    QFETCH(QByteArray, copy);
    QFETCH(QString, text);
    // Keeps a good copy first, so the folder and place file exist and only the copy is damaged.
    QCOMPARE(OwnText(data_).adopt(source_), TextError::None);
    const QString copyPath = QDir(data_).filePath(QStringLiteral("owntext.txt"));
    if (copy == "huge") {
        QFile file(copyPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(story.toUtf8());
        // One byte over the limit, the smallest size that must be refused.
        QVERIFY(file.resize(MaxTextFileBytes + 1));  // sparse: nothing is written
    } else {
        QVERIFY(writeFile(copyPath, copy));
    }

    const OwnText restarted(data_);
    QCOMPARE(restarted.hasText(), !text.isEmpty());
    QCOMPARE(restarted.text(), text);
    QVERIFY(restarted.passage().line.isEmpty() == text.isEmpty());
}

// What the place file may hold after a crash, a hand edit or another
// program's run: a place outside a word start moves back to one, and a
// place reached in another text starts this one again.
void OwnTextTest::placeFromAFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("place");  // "#" stands for the text's hash
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<QString>("line");  // what the passage starts with

    // The faces take two UTF-16 units each, at 4 to 7, since positions count units and not
    // characters.
    const QString faces = QStringLiteral("Вот 😀😀 улыбки и ещё слова");
    const QString hash = QStringLiteral("#");
    QTest::newRow("with the hash") << story << QByteArray("56 #") << qsizetype(56) << QStringLiteral("долго");
    QTest::newRow("with the hash and a line break")
        << story << QByteArray("56 #\n") << qsizetype(56) << QStringLiteral("долго");
    QTest::newRow("without a hash") << story << QByteArray("56") << qsizetype(56) << QStringLiteral("долго");
    // Has the right length of 40 but belongs to no text used here, so the valid number before it
    // is ignored.
    QTest::newRow("another text's hash") << story << QByteArray("56 0123456789abcdef0123456789abcdef01234567")
                                         << qsizetype(0) << QStringLiteral("Утром");
    // 58 is the third letter of "долго", whose start is 56.
    QTest::newRow("mid-word") << story << QByteArray("58 #") << qsizetype(56) << QStringLiteral("долго");
    QTest::newRow("mid-word, without a hash") << story << QByteArray("59") << qsizetype(56) << QStringLiteral("долго");
    // 5 is the second half of the first face. Starting there would cut the character in two.
    QTest::newRow("inside a surrogate pair")
        << faces << QByteArray("5 #") << qsizetype(4) << QStringLiteral("😀😀 улыбки");
    // One field too many makes the whole record invalid, though its first two fields are good.
    QTest::newRow("three fields") << story << QByteArray("56 # 7") << qsizetype(0) << QStringLiteral("Утром");
}

void OwnTextTest::placeFromAFile()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, place);
    QFETCH(qsizetype, position);
    QFETCH(QString, line);
    QVERIFY(writeFile(source_, text.toUtf8()));
    QCOMPARE(OwnText(data_).adopt(source_), TextError::None);
    // The hash as the program wrote it for this text.
    const QString placePath = QDir(data_).filePath(QStringLiteral("owntext-place.txt"));
    QFile written(placePath);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // adopt writes the place as the number and then the hash. value(1) gives an empty array if
    // there is no second field, so the size check below fails instead of the access going out of
    // range.
    const QByteArray hash = written.readAll().simplified().split(' ').value(1);
    written.close();
    QCOMPARE(hash.size(), 40);
    // Rows without "#" are written as they stand.
    QVERIFY(writeFile(placePath, QByteArray(place).replace('#', hash)));

    const OwnText restarted(data_);
    QCOMPARE(restarted.position(), position);
    QVERIFY2(restarted.passage().line.startsWith(line), qPrintable(restarted.passage().line));
}

// Two programs running at once on one data folder: the second chose another
// text, and the first goes on in its own one and writes its place. After a
// restart the text is the second one's, and the first one's place is not
// taken for a place in it.
void OwnTextTest::twoProgramsOnOneFolder()
{
    OwnText first(data_);
    QCOMPARE(first.adopt(source_), TextError::None);
    // Starts on the first program's story, then switches the folder to another text, while first
    // still holds the story in memory.
    OwnText second(data_);
    const QString other = dir_->filePath(QStringLiteral("other.txt"));
    const QString otherText = QStringLiteral("Совсем другой текст, в котором свои слова идут одно за другим, и "
                                             "у каждого своё место, длиннее одной строки.");
    QVERIFY(writeFile(other, otherText.toUtf8()));
    QCOMPARE(second.adopt(other), TextError::None);
    // Writes 56 with the story's hash over the place of the second text. Without the hash, 56
    // would pass for a place in otherText, which is longer than that.
    QVERIFY(first.advance());
    QCOMPARE(first.passage().line, QStringLiteral("долго смотрели на лодки. Потом ветер разогнал туман, и на"));

    OwnText restarted(data_);
    QCOMPARE(restarted.text(), otherText);
    QCOMPARE(restarted.position(), 0);
    // The second program's own place is kept.
    QVERIFY(second.advance());
    QVERIFY(second.position() > 0);
    QCOMPARE(OwnText(data_).position(), second.position());
}

QTEST_GUILESS_MAIN(OwnTextTest)
#include "tst_own_text.moc"
