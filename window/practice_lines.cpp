#include "practice_lines.h"

#include "run_beside.h"
#include "word_index.h"
#include "word_line.h"
#include "word_lists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <string_view>

namespace tastoro {

using wordlines::Script;
using wordlines::WordIndex;

namespace {

// Reading and checking a file of a megabyte takes a few tens of
// milliseconds; a larger one is read beside the window, which would
// otherwise freeze for seconds on a file of 50 MB.
constexpr qint64 ReadBesideFromBytes = 1024 * 1024;

// The script most of the pairs' letters are in; Cyrillic when none is.
Script scriptOf(const std::vector<std::u32string>& pairs)
{
    int cyrillic = 0, latin = 0;
    for (const std::u32string& pair : pairs)
        for (char32_t c : pair) {
            const char32_t lower = wordlines::lowerLetter(c);
            cyrillic += wordlines::isLowerLetterOf(lower, Script::Cyrillic) ? 1 : 0;
            latin += wordlines::isLowerLetterOf(lower, Script::Latin) ? 1 : 0;
        }
    return latin > cyrillic ? Script::Latin : Script::Cyrillic;
}

QString packageOf(Script script)
{
    return script == Script::Cyrillic ? QStringLiteral("hunspell-ru") : QStringLiteral("hunspell-en-us");
}

std::shared_ptr<const WordIndex> indexOf(const std::vector<std::u32string>& words, Script script)
{
    if (words.empty())
        return nullptr;
    auto index = std::make_shared<const WordIndex>(words, script);
    return index->words().empty() ? nullptr : index;
}

}  // namespace

PracticeLines::PracticeLines(Sources sources, QObject* parent) : QObject(parent), sources_(std::move(sources))
{
    if (!sources_.draws)
        sources_.draws = std::make_unique<RandomDrawSource>();
}

// An index still being built finishes on its own, on copies of what it
// reads; its watcher goes with this object, so nothing is delivered.
PracticeLines::~PracticeLines() = default;

QString PracticeLines::dictionaryFile(Script script)
{
    return script == Script::Cyrillic ? QStringLiteral("ru_RU.dic") : QStringLiteral("en_US.dic");
}

owntext::OwnText* PracticeLines::ownText()
{
    // Read at the first use, not at start-up.
    if (!ownText_ && !sources_.dataFolder.isEmpty())
        ownText_.emplace(sources_.dataFolder);
    return ownText_ ? &*ownText_ : nullptr;
}

void PracticeLines::requestWeakLine(std::vector<std::u32string> weakPairs)
{
    Request request;
    request.pairs = std::move(weakPairs);
    std::function<Index()> work;
    QString loadingNote;
    if (owntext::OwnText* text = ownText(); text && text->hasText()) {
        request.key = QStringLiteral("own text %1").arg(ownTextGeneration_);
        request.failureNote = tr("В своём тексте нет слов для строки");
        loadingNote = tr("Слова текста загружаются…");
        work = [copy = *text] {
            const Script script = copy.mainScript();
            return indexOf(copy.words(script), script);
        };
    } else {
        const Script script = scriptOf(request.pairs);
        const QString path = QDir(sources_.dictionaryFolder).filePath(dictionaryFile(script));
        request.key = path;
        request.failureNote = tr("Нет словаря: установите пакет %1 или выберите свой текст").arg(packageOf(script));
        loadingNote = tr("Словарь загружается…");
        // Asked of the disk each time until it is there, so a dictionary
        // installed while the program runs is found.
        if (!entries_.count(path) && (sources_.dictionaryFolder.isEmpty() || !QFileInfo(path).isFile())) {
            pending_.reset();  // an earlier line would come unasked
            emit noteReady(request.failureNote);
            return;
        }
        work = [path, script] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return Index();
            const QByteArray bytes = file.readAll();
            return indexOf(wordlines::readDictionaryWords(
                               std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), script),
                           script);
        };
    }

    const auto found = entries_.find(request.key);
    if (found != entries_.end() && !found->second.loading) {
        pending_.reset();
        if (found->second.index)
            makeLine(*found->second.index, request.pairs);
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
    auto promise = std::make_shared<QPromise<Index>>();
    auto* watcher = new QFutureWatcher<Index>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, key] {
        indexed(key, watcher->future().resultCount() > 0 ? watcher->result() : nullptr);
        watcher->deleteLater();
    });
    promise->start();
    watcher->setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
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
        makeLine(*entry.index, request.pairs);
    else
        emit noteReady(request.failureNote);
}

void PracticeLines::makeLine(const WordIndex& index, const std::vector<std::u32string>& pairs)
{
    const bool enough = static_cast<int>(pairs.size()) >= wordlines::MaxWeakPairs;
    // Kept apart from the practice button's draws, whose lines stay as they were.
    sources_.draws->reseed(sources_.seedClock ? sources_.seedClock() : 0);
    const std::u32string line =
        wordlines::makeWordLine(index, enough ? pairs : wordlines::frequentPairs(index), *sources_.draws);
    emit lineReady(QString::fromUcs4(line.data(), static_cast<qsizetype>(line.size())),
                   enough ? QString() : tr("Мало данных о слабых местах: строка из частых сочетаний"));
}

void PracticeLines::dropPending()
{
    pending_.reset();
    passageWanted_ = false;
}

bool PracticeLines::nextPassage()
{
    owntext::OwnText* text = ownText();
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
    emit lineReady(passage.line, note);
    return true;
}

void PracticeLines::chooseOwnText(const QString& path)
{
    if (!ownText()) {
        emit ownTextRefused(owntext::TextError::CannotKeep);
        return;
    }
    const int reading = ++ownTextReading_;
    const qint64 size = QFileInfo(path).size();
    // A small file is read at once; one over the limit is refused unread.
    if (size <= ReadBesideFromBytes || size > owntext::MaxTextFileBytes) {
        ownTextRead(reading, owntext::OwnText::read(path), true);
        return;
    }
    passageWanted_ = true;
    emit noteReady(tr("Текст читается…"));
    runBeside(this, [path, folder = sources_.dataFolder, reading] {
                  return owntext::OwnText::stage(path, folder, reading);
              },
              [this, reading](owntext::OwnText::ReadFile file) {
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
    // The old text's words are of no more use; a line waiting for them neither.
    entries_.erase(QStringLiteral("own text %1").arg(ownTextGeneration_));
    ++ownTextGeneration_;
    startedOver_ = false;
    pending_.reset();
    if (passageWanted)
        nextPassage();
}

}  // namespace tastoro
