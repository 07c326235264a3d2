// Which file the store writes: opening and checking it, moving a damaged one
// aside, leaving one it must not change for a new file beside it, and
// noticing when the open file is no longer at its path.
#include "trial_store.h"

#include "file_kind.h"
#include "schema.h"
#include "store_errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

#include <sys/stat.h>

namespace tastoro {

using namespace store_errors;

namespace {

std::optional<std::pair<quint64, quint64>> identity(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return std::pair<quint64, quint64>(info.st_dev, info.st_ino);
}

}  // namespace

bool TrialStore::stillAtPath() const
{
    return openedFile_ && identity(activePath()) == openedFile_;
}

bool TrialStore::open()
{
    if (open_ && stillAtPath())
        return true;
    if (open_) {
        // Writing on would go into a file nobody can reach any more.
        const QString was = activePath();
        const bool folderGone = !QFileInfo(folder_).isDir();
        close();
        changes_.push_back({folderGone ? FileChange::FolderVanished : FileChange::FileVanished,
                            folderGone ? folder_ : was, activePath()});
    }
    const QString folder = QFileInfo(activePath()).path();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        status_ = {StoreProblem::FolderNotWritable, folder};
        return false;
    }
    return openFile();
}

bool TrialStore::openFile()
{
    QSqlError error;
    FileKind kind = FileKind::Ours;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(activePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options_.busyTimeoutMs));
        if (db.open()) {
            if (options_.afterOpen)
                options_.afterOpen(db);
            // Nothing is changed in a file before it is known to be ours.
            kind = fileKind(db, schemaVersion, error);
            QSqlQuery query(db);
            if (kind != FileKind::Ours) {
            } else if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !query.next()) {
                error = query.lastError();
            } else if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next()) {
                error = query.lastError();
            } else if (query.value(0).toString() != QLatin1String("ok")) {
                error = QSqlError(QStringLiteral("quick_check"), query.value(0).toString(), QSqlError::ConnectionError,
                                  QString::number(Corrupt));
            } else {
                query.finish();
                // Deleted trials leave no readable trace in the file.
                query.exec(QStringLiteral("PRAGMA secure_delete = ON"));
                query.finish();
                prepareSchema(db, schemaVersion, error);
            }
        } else {
            error = db.lastError();
        }
    }
    if (kind == FileKind::Newer || kind == FileKind::Foreign) {
        close();
        return useFileBeside(kind == FileKind::Newer ? FileChange::Newer : FileChange::Foreign);
    }
    if (!error.isValid()) {
        open_ = true;
        openedFile_ = identity(activePath());
        return true;
    }
    close();
    if (isDamage(error) && movedAside_.isEmpty() && moveAside())
        return openFile();
    return fail(QStringLiteral("open"), error);
}

void TrialStore::close()
{
    open_ = false;
    openedFile_.reset();
    if (QSqlDatabase::contains(connection_)) {
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }
}

QString TrialStore::newFileBeside(const QString& folder, const QString& kind) const
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QDir dir(folder);
    QString name = dir.filePath(QStringLiteral("history.%1-%2.sqlite").arg(kind, stamp));
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = dir.filePath(QStringLiteral("history.%1-%2-%3.sqlite").arg(kind, stamp).arg(n));
    return name;
}

bool TrialStore::useFileBeside(FileChange::Kind why)
{
    const QString original = activePath();
    if (!activePath_.isEmpty()) {
        // A new file of our own turned out unusable: someone is playing
        // with the folder. Give up rather than make file after file.
        return fail(QStringLiteral("open"), QSqlError(QStringLiteral("open"), original));
    }
    activePath_ = newFileBeside(QFileInfo(original).path(), QStringLiteral("saved"));
    changes_.push_back({why, original, activePath_});
    return openFile();
}

bool TrialStore::moveAside()
{
    const QString file = activePath();
    const QString aside = newFileBeside(QFileInfo(file).path(), QStringLiteral("damaged"));
    if (!QFile::rename(file, aside))
        return false;
    // The journal files belong to the damaged file: they go with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString companion = file + QLatin1String(suffix);
        if (QFileInfo::exists(companion))
            QFile::rename(companion, aside + QLatin1String(suffix));
    }
    movedAside_ = aside;
    changes_.push_back({FileChange::MovedAside, aside, file});
    return true;
}

}  // namespace tastoro
