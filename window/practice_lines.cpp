#include "practice_lines.h"

#include "common_words.h"
#include "run_beside.h"
#include "trial_record.h"
#include "word_line.h"
#include "word_lists.h"
#include "word_pool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string_view>
#include <utility>

namespace tastoro {

using wordlines::Script;
using wordlines::WordPool;

namespace {

// Reading and checking a file of a megabyte takes a few tens of
// milliseconds; a larger one is read beside the window, which would
// otherwise freeze for seconds on a file of 50 MB.
constexpr qint64 ReadBesideFromBytes = 1024 * 1024;

// The script most of the pairs' letters are in, if any.
std::optional<Script> scriptOf(const std::vector<std::u32string>& pairs)
{
    std::u32string letters;
    for (const std::u32string& pair : pairs)
        letters += pair;
    return wordlines::mainScriptOf(letters);
}

bool enoughPairs(const std::vector<std::u32string>& pairs)
{
    return static_cast<int>(pairs.size()) >= wordlines::MaxWeakPairs;
}

QString packageOf(Script script)
{
    return script == Script::Cyrillic ? QStringLiteral("hunspell-ru") : QStringLiteral("hunspell-en-us");
}

std::shared_ptr<const WordPool> poolOf(const std::vector<std::u32string>& common,
                                       const std::vector<std::u32string>& dictionary, Script script)
{
    auto pool = std::make_shared<const WordPool>(common, dictionary, script);
    return pool->empty() ? nullptr : pool;
}

}  // namespace

PracticeLines::PracticeLines(Sources sources, QObject* parent) : QObject(parent), sources_(std::move(sources))
{
    if (!sources_.draws)
        sources_.draws = std::make_unique<RandomDrawSource>();
}

// An index still being built finishes on its own, on copies of what it
// reads; its result is dropped with this object.
PracticeLines::~PracticeLines() = default;

QString PracticeLines::dictionaryFile(Script script)
{
    return script == Script::Cyrillic ? QStringLiteral("ru_RU.dic") : QStringLiteral("en_US.dic");
}

owntext::OwnText* PracticeLines::ownText()
{
    // Read at the first use, not at start-up.
    if (!ownText_ && !sources_.dataFolder.isEmpty()) {
        if (owntext::OwnText::keptBytes(sources_.dataFolder) <= ReadBesideFromBytes)
            ownText_.emplace(sources_.dataFolder);
        else
            startReadingKept();
    }
    return ownText_ ? &*ownText_ : nullptr;
}

void PracticeLines::startReadingKept()
{
    // Empty until read, so that a text chosen meanwhile has a place to go.
    ownText_.emplace(sources_.dataFolder, owntext::OwnText::Kept{});
    readingKept_ = true;
    ++working_;
    runBeside(
        this, [folder = sources_.dataFolder] { return owntext::OwnText::readKept(folder); },
        [this](owntext::OwnText::Kept kept) {
        --working_;
        keptRead(std::move(kept));
        });
}

void PracticeLines::waitForKept(Waiting what, std::vector<std::u32string> weakPairs)
{
    pending_.reset();  // an earlier line would come unasked
    keptWaiting_ = what;
    keptWeakPairs_ = std::move(weakPairs);
    emit noteReady(tr("Текст читается…"));
}

void PracticeLines::keptRead(owntext::OwnText::Kept kept)
{
    if (!readingKept_)
        return;  // forgotten, or another text kept, meanwhile
    readingKept_ = false;
    ownText_.emplace(sources_.dataFolder, std::move(kept));
    const Waiting waiting = std::exchange(keptWaiting_, Waiting::Nothing);
    std::vector<std::u32string> pairs = std::move(keptWeakPairs_);
    keptWeakPairs_.clear();
    if (waiting == Waiting::WeakLine)
        requestWeakLine(std::move(pairs));
    else if (waiting == Waiting::Passage && !nextPassage())
        emit noteReady(tr("Сохранённая копия своего текста повреждена: выберите текст снова"));
}

void PracticeLines::requestWeakLine(std::vector<std::u32string> weakPairs)
{
    owntext::OwnText* text = ownText();
    if (readingKept_) {
        waitForKept(Waiting::WeakLine, std::move(weakPairs));
        return;
    }
    if (!text || !text->hasText()) {
        requestDictionaryLine(std::move(weakPairs), QString());
        return;
    }
    Request request;
    request.pairs = std::move(weakPairs);
    request.ownText = true;
    request.key = QStringLiteral("own text %1").arg(ownTextGeneration_);
    request.failureNote = tr("В своём тексте нет слов для строки");
    // The text's script is known once its words are; makeLine turns to a
    // dictionary when the pairs are in the other one.
    serve(std::move(request), tr("Слова текста загружаются…"), [copy = *text] {
        const Script script = copy.mainScript();
        return poolOf(copy.words(script), {}, script);
    });
}

void PracticeLines::requestDictionaryLine(std::vector<std::u32string> weakPairs, QString note)
{
    Request request;
    request.pairs = std::move(weakPairs);
    request.note = std::move(note);
    const Script script = scriptOf(request.pairs).value_or(Script::Cyrillic);
    const QString path = dictionaryPath(script);
    request.key = path;
    request.failureNote = tr("Нет словаря: установите пакет %1 или выберите свой текст").arg(packageOf(script));
    if (!hasDictionary(path)) {
        pending_.reset();  // an earlier line would come unasked
        emit noteReady(request.failureNote);
        return;
    }
    serve(std::move(request), tr("Словарь загружается…"), [path, script, folder = sources_.dictionaryFolder] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return Index();
        const QByteArray bytes = file.readAll();
        const std::vector<std::u32string> words = wordlines::readDictionaryWords(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), script);
        return poolOf(readCommonWords(folder, script, words), words, script);
    });
}

QString PracticeLines::dictionaryPath(Script script) const
{
    return QDir(sources_.dictionaryFolder).filePath(dictionaryFile(script));
}

bool PracticeLines::hasDictionary(const QString& path) const
{
    // Asked of the disk each time until it has been read, so a dictionary
    // installed while the program runs is found.
    return entries_.count(path) || (!sources_.dictionaryFolder.isEmpty() && QFileInfo(path).isFile());
}

void PracticeLines::serve(Request request, const QString& loadingNote, std::function<Index()> work)
{
    const auto found = entries_.find(request.key);
    if (found != entries_.end() && !found->second.loading) {
        pending_.reset();
        if (found->second.index)
            makeLine(*found->second.index, request);
        else
            emit noteReady(request.failureNote);
        return;
    }
    const QString key = request.key;
    pending_ = std::move(request);
    emit noteReady(loadingNote);
    if (found == entries_.end())
        startIndexing(key, std::move(work));
}

void PracticeLines::startIndexing(const QString& key, std::function<Index()> work)
{
    entries_[key].loading = true;
    ++working_;
    runBeside(this, std::move(work), [this, key](Index index) {
        --working_;
        indexed(key, std::move(index));
    });
}

void PracticeLines::indexed(const QString& key, Index index)
{
    const auto found = entries_.find(key);
    if (found == entries_.end())
        return;  // the words of an own text since replaced
    Entry& entry = found->second;
    entry.loading = false;
    entry.index = std::move(index);
    if (!pending_ || pending_->key != key)
        return;
    const Request request = std::move(*pending_);
    pending_.reset();
    if (entry.index)
        makeLine(*entry.index, request);
    else
        emit noteReady(request.failureNote);
}

void PracticeLines::makeLine(const WordPool& pool, const Request& request)
{
    const std::vector<std::u32string>& pairs = request.pairs;
    const bool enough = enoughPairs(pairs);
    QString note = request.note;
    if (request.ownText && enough) {
        const std::optional<Script> pairsScript = scriptOf(pairs);
        if (pairsScript && *pairsScript != pool.script()) {
            if (hasDictionary(dictionaryPath(*pairsScript))) {
                requestDictionaryLine(pairs, tr("Слабые места не на языке своего текста: строка из словаря"));
                return;
            }
            // Words of the text, though none holds a weak pair, rather than no line.
            note = tr("Слабые места не на языке своего текста, а словаря нет: установите пакет %1")
                       .arg(packageOf(*pairsScript));
        }
    }
    // Kept apart from the practice button's draws, whose lines stay as they were.
    sources_.draws->reseed(sources_.seedClock ? sources_.seedClock() : 0);
    const std::u32string line
        = wordlines::makeWordLine(pool, enough ? pairs : wordlines::frequentPairs(pool.common()), *sources_.draws);
    if (!enough)
        note = tr("Мало данных о слабых местах: строка из частых сочетаний");
    emit lineReady(QString::fromUcs4(line.data(), static_cast<qsizetype>(line.size())), note,
                   QLatin1String(LineSource::Weak));
}

void PracticeLines::dropPending()
{
    pending_.reset();
    passageWanted_ = false;
    keptWaiting_ = Waiting::Nothing;
    keptWeakPairs_.clear();
}

bool PracticeLines::nextPassage()
{
    owntext::OwnText* text = ownText();
    if (readingKept_) {
        waitForKept(Waiting::Passage);
        return true;
    }
    if (!text || !text->hasText())
        return false;
    const owntext::Passage passage = text->passage();
    if (passage.line.isEmpty()) {
        emit noteReady(owntext::errorMessage(owntext::TextError::NoLetters));
        return true;
    }
    QString note = startedOver_ ? tr("Текст пройден до конца: снова с начала") : QString();
    startedOver_ = passage.wrapped;
    if (!text->advance() && note.isEmpty())
        note = tr("Не удалось сохранить место в тексте");
    emit lineReady(passage.line, note, QLatin1String(LineSource::Own));
    return true;
}

void PracticeLines::chooseOwnText(const QString& path)
{
    if (!ownText()) {
        emit ownTextRefused(owntext::TextError::CannotKeep);
        return;
    }
    const int reading = ++ownTextReading_;
    // The chosen file's passage is the one wanted now.
    keptWaiting_ = Waiting::Nothing;
    keptWeakPairs_.clear();
    const qint64 size = QFileInfo(path).size();
    // A small file is read at once; one over the limit is refused unread.
    if (size <= ReadBesideFromBytes || size > owntext::MaxTextFileBytes) {
        ownTextRead(reading, owntext::OwnText::read(path), true);
        return;
    }
    passageWanted_ = true;
    emit noteReady(tr("Текст читается…"));
    ++working_;
    runBeside(
        this, [path, folder = sources_.dataFolder, reading] { return owntext::OwnText::stage(path, folder, reading); },
        [this, reading](owntext::OwnText::ReadFile file) {
        --working_;
        ownTextRead(reading, std::move(file), passageWanted_);
        });
}

void PracticeLines::ownTextRead(int reading, owntext::OwnText::ReadFile file, bool passageWanted)
{
    if (reading != ownTextReading_) {
        owntext::OwnText::discard(file);  // another file was chosen since
        return;
    }
    passageWanted_ = false;
    const owntext::TextError error = ownText()->keep(std::move(file));
    if (error != owntext::TextError::None) {
        emit ownTextRefused(error);
        return;
    }
    dropOwnTextWords();
    if (passageWanted)
        nextPassage();
}

bool PracticeLines::hasOwnText()
{
    const owntext::OwnText* text = ownText();
    return text && (readingKept_ || text->hasText());
}

bool PracticeLines::forgetOwnText()
{
    owntext::OwnText* text = ownText();
    if (!text)
        return true;
    // A file chosen before and still being read is forgotten with the text.
    ++ownTextReading_;
    passageWanted_ = false;
    const bool gone = text->forget();
    dropOwnTextWords();
    return gone;
}

void PracticeLines::dropOwnTextWords()
{
    entries_.erase(QStringLiteral("own text %1").arg(ownTextGeneration_));
    ++ownTextGeneration_;
    startedOver_ = false;
    pending_.reset();
    readingKept_ = false;
    keptWaiting_ = Waiting::Nothing;
    keptWeakPairs_.clear();
}

}  // namespace tastoro
