// Practice lines besides the random one: a line of real words that leans on
// the typist's weakest letter pairs, and the passages of the typist's own
// text.
//
// The words come from the own text when one is chosen, otherwise from the
// hunspell dictionary of the line's language, common words first
// (common_words.h). When the weak pairs are in one script and the own text in
// another, the text holds none of them: the dictionary of the pairs' script
// makes the line then, and a note says why (or that it is not installed). A word list is indexed beside
// the window the first time it is needed and kept for the rest of the run,
// so the window never freezes for it; a line asked for meanwhile is made when
// the index is ready, unless another line has taken the reference line's
// place by then (dropPending).
//
// The own text kept by an earlier run is read at its first use; a large
// copy is read beside the window in the same way, the passage or weak line
// asked for meanwhile coming when it is read. A text chosen or forgotten
// meanwhile wins over the copy still being read, and over a chosen file
// still being read.
#pragma once

#include "own_text.h"
#include "random_line.h"
#include "script_letters.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tastoro {

namespace wordlines {
class WordPool;
}

class PracticeLines : public QObject {
    Q_OBJECT
public:
    struct Sources {
        QString dictionaryFolder;           // holds ru_RU.dic and en_US.dic; see common_words.h
        QString dataFolder;                 // keeps the own text; empty: it cannot be kept
        std::unique_ptr<DrawSource> draws;  // none: a RandomDrawSource
        std::function<std::uint64_t()> seedClock;
    };

    explicit PracticeLines(Sources sources, QObject* parent = nullptr);
    ~PracticeLines() override;

    // A line for the history's weakest pairs, weakest first; fewer than
    // wordlines::MaxWeakPairs of them are too little data to go by.
    void requestWeakLine(std::vector<std::u32string> weakPairs);
    // The next passage of the own text; false when none is chosen.
    bool nextPassage();
    // Keeps a copy of the file as the own text and gives its first passage,
    // or says by ownTextRefused why it cannot. A large file is read beside
    // the window, with a note meanwhile; its passage comes when it is read,
    // unless another line has taken the reference line's place by then.
    void chooseOwnText(const QString& path);
    // True too while the kept copy is still being read.
    bool hasOwnText();
    // Removes the kept copy and place; false when a file stays behind.
    bool forgetOwnText();

    // A line still waiting for its index or its text is no longer wanted.
    void dropPending();
    // Some word list or own text is still being read beside the window.
    bool busy() const { return working_ > 0; }

    static QString dictionaryFile(wordlines::Script script);

signals:
    // A line to practise, with a note on it or an empty one.
    // `source` names where the line came from, as the history keeps it.
    void lineReady(const QString& line, const QString& note, const QString& source);
    // Only a note: no line now (loading, or no words to be had).
    void noteReady(const QString& note);
    // The file chosen as the own text is not kept, for this reason; the
    // text chosen before stays.
    void ownTextRefused(owntext::TextError error);

private:
    using Index = std::shared_ptr<const wordlines::WordPool>;
    struct Entry {
        Index index;
        bool loading = false;
    };
    struct Request {
        QString key;
        std::vector<std::u32string> pairs;
        QString failureNote;  // said when the list gives no words
        QString note;         // said with the line
        bool ownText = false;
    };

    // What waits for the kept copy being read.
    enum class Waiting { Nothing, Passage, WeakLine };

    owntext::OwnText* ownText();
    void startReadingKept();
    void waitForKept(Waiting what, std::vector<std::u32string> weakPairs = {});
    void keptRead(owntext::OwnText::Kept kept);
    // The old text's words are of no more use; a line waiting for them, or
    // for the kept copy being read, neither.
    void dropOwnTextWords();
    QString dictionaryPath(wordlines::Script script) const;
    bool hasDictionary(const QString& path) const;
    void requestDictionaryLine(std::vector<std::u32string> weakPairs, QString note);
    void serve(Request request, const QString& loadingNote, std::function<Index()> work);
    void startIndexing(const QString& key, std::function<Index()> work);
    void indexed(const QString& key, Index index);
    void makeLine(const wordlines::WordPool& pool, const Request& request);
    void ownTextRead(int reading, owntext::OwnText::ReadFile file, bool passageWanted);

    Sources sources_;
    std::optional<owntext::OwnText> ownText_;
    int ownTextGeneration_ = 0;
    bool startedOver_ = false;
    int ownTextReading_ = 0;      // the last file chosen; an earlier one read late is dropped
    bool passageWanted_ = false;  // the first passage of a file read beside is still wanted
    bool readingKept_ = false;    // ownText_ is empty until the kept copy is read
    Waiting keptWaiting_ = Waiting::Nothing;
    std::vector<std::u32string> keptWeakPairs_;
    std::map<QString, Entry> entries_;
    std::optional<Request> pending_;
    int working_ = 0;
};

}  // namespace tastoro
