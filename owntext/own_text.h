// The typist's own text as the program keeps it: a UTF-8 copy in the data
// folder (owntext.txt), so moving or deleting the original loses nothing,
// and the place reached in it (owntext-place.txt), kept across runs. Both
// files are written whole or not at all.
//
// Both are read back as input: the copy is checked as a chosen file is, and
// the place is the position as a decimal number followed by a hash of the
// text it was reached in. Two programs running at once each keep their own
// text in memory and both write the one place file; a place reached in
// another text, which the hash tells, starts the text again. A place without
// a hash (as written before there was one) is taken when it fits the text.
// Either way the place moves back to where a passage starts, never inside a
// word or a character.
//
// A large file is read, and its copy written, beside the window under a
// staging name (owntext-<process>-<tag>.part) that keep moves into place. A
// staging file left by a program that ended meanwhile is removed when a
// later one starts a read.
#pragma once

#include "passages.h"
#include "script_letters.h"
#include "text_decoding.h"

#include <QString>

#include <string>
#include <vector>

namespace tastoro::owntext {

class OwnText {
public:
    // A file read and decoded, with the copy to keep, or that copy already
    // written beside the one it is to replace: the slow part of adopting a
    // file, which touches nothing of an OwnText and so can run beside the
    // window.
    struct ReadFile {
        DecodedText decoded;
        QByteArray utf8;
        QByteArray hash;
        QString staged;  // the copy written, to be moved into place by keep
    };
    static ReadFile read(const QString& path);
    // Reads the file and writes its copy into `dataFolder` under a name of
    // its own, unique to `tag` in this process. A copy that is not kept
    // after all is removed with discard.
    static ReadFile stage(const QString& path, const QString& dataFolder, int tag);
    static void discard(const ReadFile& file);

    // What an earlier run kept, read, checked and placed: the slow part of
    // opening the kept text, which can run beside the window too.
    struct Kept {
        QString text;
        QByteArray hash;
        qsizetype position = 0;
    };
    static Kept readKept(const QString& dataFolder);
    // The size of the copy kept in `dataFolder`; 0 when there is none.
    static qint64 keptBytes(const QString& dataFolder);

    // What an earlier run kept in `dataFolder`, if anything, read at once.
    explicit OwnText(QString dataFolder);
    OwnText(QString dataFolder, Kept kept);

    // Reads the file, keeps a copy of its text and starts at its beginning.
    // On an error the text kept before, if any, stays as it was.
    TextError adopt(const QString& path);
    // The same for a file read before; on an error the text stays too.
    TextError keep(ReadFile file);

    // Removes both files and forgets the text; false when a file could not
    // be removed (the text is forgotten for this run all the same).
    bool forget();

    bool hasText() const { return !text_.isEmpty(); }
    const QString& text() const { return text_; }
    qsizetype position() const { return position_; }

    // The passage at the place reached.
    Passage passage() const;
    // Moves the place past the current passage, back to the start after the
    // last; false when the new place could not be saved (it still holds for
    // this run).
    bool advance();

    // The text's words in lowercase, each once, for word lines: only words
    // all of letters of `script`; see wordlines::textWords.
    std::vector<std::u32string> words(wordlines::Script script) const;
    // The script most of the text's letters are in.
    wordlines::Script mainScript() const;

private:
    QString textPath() const;
    QString placePath() const;
    bool savePosition() const;

    QString folder_;
    QString text_;
    QByteArray hash_;  // of text_ in UTF-8
    qsizetype position_ = 0;
};

}  // namespace tastoro::owntext
