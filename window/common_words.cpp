/*
 * Collects common words by script: Latin reads a ready word list, anything else joins the fortune
 * files into one text and has its words picked with the dictionary's help. A file that can't be
 * opened counts as empty.
 */
#include "common_words.h"

#include "word_lists.h"
#include "word_pool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string_view>

namespace tastoro {

using wordlines::Script;

namespace {

// Copies nothing, so the bytes must outlive the view; the temporaries passed below last until the
// reading call returns.
std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every fortune file once: the ".u8" names are links to the same files, and
// the ".dat" files are the fortune program's indexes.
QByteArray fortuneText(const QString& folder)
{
    QByteArray text;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& file : files) {
        if (file.suffix() == QLatin1String("dat"))
            continue;
        text += readAll(file.filePath());
        // Keeps the last word of a file without a final newline from fusing with the next file's
        // first word.
        text += '\n';
    }
    return text;
}

}  // namespace

QString commonWordsPackage(Script script)
{
    return script == Script::Latin ? QStringLiteral("wamerican-small") : QStringLiteral("fortunes-ru");
}

std::vector<std::u32string> readCommonWords(const QString& dictionaryFolder, Script script,
                                            const std::vector<std::u32string>& dictionary)
{
    QDir shared(dictionaryFolder);
    // An empty path would make QDir mean the working directory, and the search would start beside
    // that.
    if (dictionaryFolder.isEmpty() || !shared.cdUp())
        return {};
    if (script == Script::Latin)
        return wordlines::readDictionaryWords(
            view(readAll(shared.filePath(QStringLiteral("dict/american-english-small")))), script);
    return wordlines::commonTextWords(view(fortuneText(shared.filePath(QStringLiteral("games/fortunes/ru")))),
                                      dictionary, script);
}

}  // namespace tastoro
