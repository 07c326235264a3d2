// The typist's own text as the program keeps it: a UTF-8 copy in the data
// folder (owntext.txt), so moving or deleting the original loses nothing,
// and the place reached in it (owntext-place.txt, the position as a decimal
// number), kept across runs. Both files are written whole or not at all.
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
    // What an earlier run kept in `dataFolder`, if anything.
    explicit OwnText(QString dataFolder);

    // Reads the file, keeps a copy of its text and starts at its beginning.
    // On an error the text kept before, if any, stays as it was.
    TextError adopt(const QString& path);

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
    qsizetype position_ = 0;
};

}  // namespace tastoro::owntext
