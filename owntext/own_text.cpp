#include "own_text.h"

#include "typeable_text.h"
#include "word_lists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tastoro::owntext {

namespace {

bool saveWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

OwnText::OwnText(QString dataFolder) : folder_(std::move(dataFolder))
{
    QFile text(textPath());
    if (!text.open(QIODevice::ReadOnly))
        return;
    text_ = QString::fromUtf8(text.readAll());
    QFile place(placePath());
    if (place.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const qsizetype position = place.readAll().trimmed().toLongLong(&ok);
        // A place that does not fit the text starts it again.
        if (ok && position >= 0 && position <= text_.size())
            position_ = position;
    }
}

TextError OwnText::adopt(const QString& path)
{
    DecodedText decoded = readTextFile(path);
    if (!decoded.ok())
        return decoded.error;
    if (!QDir().mkpath(folder_) || !saveWhole(textPath(), decoded.text.toUtf8()))
        return TextError::CannotKeep;
    text_ = std::move(decoded.text);
    position_ = 0;
    savePosition();  // a stale place only lands somewhere else in the new text
    return TextError::None;
}

Passage OwnText::passage() const
{
    return passageAt(text_, position_);
}

bool OwnText::advance()
{
    position_ = passage().next;
    return savePosition();
}

std::vector<std::u32string> OwnText::words(wordlines::Script script) const
{
    return wordlines::textWords(comparableCharacters(text_), script);
}

wordlines::Script OwnText::mainScript() const
{
    qsizetype cyrillic = 0, latin = 0;
    for (QChar c : text_) {
        const char32_t lower = wordlines::lowerLetter(c.unicode());
        cyrillic += wordlines::isLowerLetterOf(lower, wordlines::Script::Cyrillic) ? 1 : 0;
        latin += wordlines::isLowerLetterOf(lower, wordlines::Script::Latin) ? 1 : 0;
    }
    return latin > cyrillic ? wordlines::Script::Latin : wordlines::Script::Cyrillic;
}

bool OwnText::forget()
{
    text_.clear();
    position_ = 0;
    bool gone = true;
    for (const QString& path : {textPath(), placePath()})
        gone = (!QFileInfo::exists(path) || QFile::remove(path)) && gone;
    return gone;
}

QString OwnText::textPath() const
{
    return QDir(folder_).filePath(QStringLiteral("owntext.txt"));
}

QString OwnText::placePath() const
{
    return QDir(folder_).filePath(QStringLiteral("owntext-place.txt"));
}

bool OwnText::savePosition() const
{
    return saveWhole(placePath(), QByteArray::number(position_));
}

}  // namespace tastoro::owntext
