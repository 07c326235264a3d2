/*
 * Keeps one text and the place reached in it, in memory and in two files of the data folder. A new
 * file goes through read, or through stage, which also writes the copy to disk; keep then puts the
 * copy in place and switches the members to it. At startup readKept loads both files and the
 * constructor takes over the result. From then on passage cuts at the current place, and advance
 * moves the place and saves it.
 */
#include "own_text.h"

#include "keyboard_characters.h"
#include "typeable_text.h"
#include "word_lists.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace tastoro::owntext {

namespace {

// QSaveFile writes to a temporary file and replaces the target only in commit. If an earlier step
// fails, commit is not reached and the old file stays.
bool saveWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Hex digits hold no space, so the hash stays a single field when readKept splits the place file
// at spaces.
QByteArray hashOf(const QByteArray& utf8)
{
    return QCryptographicHash::hash(utf8, QCryptographicHash::Sha1).toHex();
}

QString textPathIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("owntext.txt"));
}

QString placePathIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("owntext-place.txt"));
}

// A read and its copy take seconds and the copy is moved into place at once,
// so a staging file untouched for this long belongs to no read still going
// on, in this program or another one running beside it.
constexpr qint64 StaleStagingSeconds = 10 * 60;

void removeStaleStaging(const QString& folder)
{
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-StaleStagingSeconds);
    // The second * also matches the temporary names QSaveFile forms by adding to a .part name. The
    // kept files end in .txt and never match.
    const QFileInfoList staged = QDir(folder).entryInfoList({QStringLiteral("owntext-*.part*")}, QDir::Files);
    for (const QFileInfo& file : staged)
        if (file.lastModified().toUTC() < before)
            QFile::remove(file.filePath());
}

}  // namespace

OwnText::ReadFile OwnText::read(const QString& path)
{
    ReadFile file;
    QByteArray bytes;
    file.decoded = readTextFile(path, &bytes);
    if (file.decoded.ok()) {
        // UTF-8 without a mark is its own copy, with no need to encode it.
        const bool plainUtf8 = file.decoded.encoding == TextEncoding::Utf8 && !bytes.startsWith("\xEF\xBB\xBF");
        file.utf8 = plainUtf8 ? std::move(bytes) : file.decoded.text.toUtf8();
        // Taken over the UTF-8 copy, not the source bytes, so the same text decoded from another
        // encoding gets the same hash.
        file.hash = hashOf(file.utf8);
    }
    return file;
}

OwnText::ReadFile OwnText::stage(const QString& path, const QString& dataFolder, int tag)
{
    removeStaleStaging(dataFolder);
    ReadFile file = read(path);
    if (!file.decoded.ok())
        return file;
    const QString staged
        = QDir(dataFolder)
              .filePath(QStringLiteral("owntext-%1-%2.part").arg(QCoreApplication::applicationPid()).arg(tag));
    // The error set here makes a later keep refuse the file, and staged stays empty, so discard
    // has nothing to do.
    if (!QDir().mkpath(dataFolder) || !saveWhole(staged, file.utf8)) {
        QFile::remove(staged);
        file.decoded.error = TextError::CannotKeep;
        return file;
    }
    file.staged = staged;
    // The bytes are on disk now, and keep looks at staged before it would need them. The decoded
    // text stays, as keep moves it into the object.
    file.utf8.clear();
    return file;
}

void OwnText::discard(const ReadFile& file)
{
    if (!file.staged.isEmpty())
        QFile::remove(file.staged);
}

OwnText::Kept OwnText::readKept(const QString& dataFolder)
{
    removeStaleStaging(dataFolder);
    Kept kept;
    // A damaged copy is no text: the typist is asked for one again.
    ReadFile copy = read(textPathIn(dataFolder));
    if (!copy.decoded.ok())
        return kept;
    kept.text = std::move(copy.decoded.text);
    kept.hash = std::move(copy.hash);
    QFile place(placePathIn(dataFolder));
    if (!place.open(QIODevice::ReadOnly))
        return kept;
    // The file holds, say, "1200 <hash>\n"; simplified trims the line end, leaving two fields. An
    // empty file gives one empty field, which fails to convert, so the position stays 0.
    const QList<QByteArray> fields = place.read(200).simplified().split(' ');
    bool ok = false;
    const qsizetype position = fields.value(0).toLongLong(&ok);
    // A place that does not fit the text, or was reached in another one,
    // starts it again.
    if (ok && fields.size() <= 2 && (fields.size() == 1 || fields[1] == kept.hash) && position >= 0
        && position <= kept.text.size())
        kept.position = passageStart(kept.text, position);
    return kept;
}

qint64 OwnText::keptBytes(const QString& dataFolder)
{
    const QFileInfo copy(textPathIn(dataFolder));
    return copy.isFile() ? copy.size() : 0;
}

// The folder is passed on as a copy, not moved: the order in which the two arguments are evaluated
// is unspecified, and readKept needs the name intact.
OwnText::OwnText(QString dataFolder) : OwnText(dataFolder, readKept(dataFolder))
{}

OwnText::OwnText(QString dataFolder, Kept kept)
    : folder_(std::move(dataFolder)), text_(std::move(kept.text)), hash_(std::move(kept.hash)), position_(kept.position)
{}

TextError OwnText::adopt(const QString& path)
{
    return keep(read(path));
}

// Disk comes first, memory second: the members change only once the new copy is in place, so each
// error return leaves the text, hash and position as they were.
TextError OwnText::keep(ReadFile file)
{
    if (!file.decoded.ok())
        return file.decoded.error;
    if (!file.staged.isEmpty()) {
        // A rename replaces the old copy whole, as a save does.
        std::error_code error;
        // The staged copy must come from a stage call with this object's own folder; a rename
        // cannot cross file systems.
        std::filesystem::rename(file.staged.toStdU16String(), textPath().toStdU16String(), error);
        if (error) {
            discard(file);
            return TextError::CannotKeep;
        }
    } else if (!QDir().mkpath(folder_) || !saveWhole(textPath(), file.utf8)) {
        return TextError::CannotKeep;
    }
    text_ = std::move(file.decoded.text);
    hash_ = std::move(file.hash);
    position_ = 0;
    savePosition();  // a stale place would not match the new text anyway
    return TextError::None;
}

Passage OwnText::passage() const
{
    return passageAt(text_, position_);
}

bool OwnText::advance()
{
    // next is 0 when no typeable word follows the passage, which is what brings the place back to
    // the start.
    position_ = passage().next;
    return savePosition();
}

std::vector<std::u32string> OwnText::words(wordlines::Script script) const
{
    // keyboardForm runs first, so a soft hyphen inside a word is gone and a ligature is spelled
    // out before the text is split into words.
    return wordlines::textWords(comparableCharacters(keyboardForm(text_)), script);
}

wordlines::Script OwnText::mainScript() const
{
    qsizetype cyrillic = 0, latin = 0;
    for (QChar c : text_) {
        const char32_t lower = wordlines::lowerLetter(c.unicode());
        cyrillic += wordlines::isLowerLetterOf(lower, wordlines::Script::Cyrillic) ? 1 : 0;
        latin += wordlines::isLowerLetterOf(lower, wordlines::Script::Latin) ? 1 : 0;
    }
    // A tie gives Cyrillic, and so does an empty text.
    return latin > cyrillic ? wordlines::Script::Latin : wordlines::Script::Cyrillic;
}

bool OwnText::forget()
{
    text_.clear();
    position_ = 0;
    bool gone = true;
    // gone stands last, so the second file is still removed after the first one fails. A file that
    // does not exist counts as removed.
    for (const QString& path : {textPath(), placePath()})
        gone = (!QFileInfo::exists(path) || QFile::remove(path)) && gone;
    return gone;
}

QString OwnText::textPath() const
{
    return textPathIn(folder_);
}

QString OwnText::placePath() const
{
    return placePathIn(folder_);
}

// The position counts UTF-16 units of text_, not characters. The hash written beside it ties the
// place to this text, so hash_ must be set before the call, as keep does.
bool OwnText::savePosition() const
{
    return saveWhole(placePath(), QByteArray::number(position_) + ' ' + hash_ + '\n');
}

}  // namespace tastoro::owntext
