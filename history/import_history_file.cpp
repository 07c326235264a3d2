// Reading another history file for an import. It is opened read-only, so
// not even a journal of its own is rolled back or a layout migrated: an
// older file is read as it is, with the columns it lacks taken as empty.
#include "file_kind.h"
#include "import_source.h"
#include "plausible.h"
#include "read_connection.h"
#include "trial_row.h"
#include "trial_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace tastoro {

namespace {

const QString ReadOnly = QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000");

// A history in write-ahead-log mode needs its shared-memory file even to be
// read; in a folder that cannot be written (a read-only medium) it is read
// as immutable instead, which is only right when no log is beside it.
class SourceConnection : public ReadConnection {
public:
    // Both arguments turn on the same test and must agree: without QSQLITE_OPEN_URI SQLite may
    // take the file: text for a plain file name. Full encoding keeps a "?" or "#" in the path from
    // being read as the start of the query.
    SourceConnection(const QString& path, const QString& purpose)
        : ReadConnection(immutable(path)
                             ? QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1")
                             : path,
                         immutable(path) ? ReadOnly + QStringLiteral(";QSQLITE_OPEN_URI") : ReadOnly, purpose)
    {}

private:
    // The folder is tested and not the file, because the shared-memory file would have to be
    // created beside it. With a "-wal" file present the plain path is used, since an immutable
    // reading ignores the log and would miss what is only there.
    static bool immutable(const QString& path)
    {
        return !QFileInfo(QFileInfo(path).absolutePath()).isWritable()
               && !QFileInfo::exists(path + QStringLiteral("-wal"));
    }
};

QString tr(const char* text)
{
    return QCoreApplication::translate("HistoryImport", text);
}

// Checks the file as a whole; its layout version, or nothing with `why`.
std::optional<int> checkedVersion(QSqlDatabase& db, QString& why)
{
    QSqlError error;
    // The kind is settled first, so that a newer or foreign file gets its own message before the
    // whole of it is gone through by quick_check.
    switch (fileKind(db, TrialStore::schemaVersion, error)) {
    case FileKind::Newer:
        why = tr("файл записан более новой версией Tastoro");
        return std::nullopt;
    case FileKind::Foreign:
        why = tr("файл — не история испытаний Tastoro");
        return std::nullopt;
    case FileKind::Unreadable:
        why = tr("файл не читается как история испытаний (%1)").arg(error.text());
        return std::nullopt;
    case FileKind::Ours:
        break;
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next()) {
        why = tr("файл не читается как история испытаний (%1)").arg(query.lastError().text());
        return std::nullopt;
    }
    // quick_check gives the single row "ok" for a sound file and otherwise one row per problem, so
    // the first row decides.
    if (query.value(0).toString() != QLatin1String("ok")) {
        why = tr("файл повреждён");
        return std::nullopt;
    }
    query.finish();
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        why = query.lastError().text();
        return std::nullopt;
    }
    // A file that never set user_version gives 0, which readHistoryFile takes as an empty history.
    return query.value(0).toInt();
}

bool hasTrials(QSqlDatabase& db)
{
    return db.tables().contains(QStringLiteral("trials"));
}

}  // namespace

SourceKind sourceKind(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return SourceKind::Other;
    // Enough for the longer of the two starts below; a shorter file just gives fewer bytes and
    // matches neither.
    const QByteArray start = file.read(512);
    // The literal's size counts the zero byte, so all 16 bytes of SQLite's header text are
    // compared, not only those before the zero.
    if (start.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return SourceKind::HistoryFile;
    if (start.startsWith(QByteArrayLiteral("finished_utc,position,character,")))
        return SourceKind::Csv;
    return SourceKind::Other;
}

// Trials go to the sink one at a time, in order of id, and are never gathered here. A file can
// turn out damaged halfway, so `refused` may be set after the sink has already taken trials.
SourceRead readHistoryFile(const QString& path, TaskProgress& progress, const TrialSink& sink)
{
    SourceRead read;
    SourceConnection connection(path, QStringLiteral("import"));
    if (!connection.isOpen()) {
        read.refused = true;
        read.why = tr("файл не открывается (%1)").arg(connection.errorText());
        return read;
    }
    QSqlDatabase& db = connection.database();
    const std::optional<int> version = checkedVersion(db, read.why);
    if (!version) {
        read.refused = true;
        return read;
    }
    // This is no refusal: the sink is simply never called and `progress` stays as it was given.
    if (*version == 0 || !hasTrials(db))
        return read;  // an empty history
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The count serves only the progress shown; if it fails, the total stays as it was and the
    // reading goes on.
    if (query.exec(QStringLiteral("SELECT count(*) FROM trials")) && query.next())
        progress.total = query.value(0).toLongLong();
    query.finish();
    // The columns of decodeTrialRow, with those the layout lacks as empty.
    const QString columns = *version >= 4   ? QString::fromLatin1(TrialRowColumns)
                            : *version == 3 ? QStringLiteral("id, finished_utc, line, intervals_ms, ended_by, journal,"
                                                             " 1, NULL, NULL")
                                            : QStringLiteral("id, finished_utc, line, intervals_ms, ended_by, NULL,"
                                                             " 1, NULL, NULL");
    // Columns are read by their position, so the older lists must keep the same order: in both,
    // ended_by is at index 4, which the loop below reads directly.
    if (!query.exec(QStringLiteral("SELECT %1 FROM trials ORDER BY id").arg(columns))) {
        read.refused = true;
        read.why = tr("файл не читается как история испытаний (%1)").arg(query.lastError().text());
        return read;
    }
    while (query.next()) {
        std::optional<TrialRecord> record = decodeTrialRow(query);
        // Taken from the row itself, so that a number outside 0 to 2 can be told and the trial
        // refused.
        const int end = query.value(4).toInt();
        if (record
            && (record->finishedUtc.empty() || end < 0 || end > 2
                || !plausibleIntervals(record->intervalsMs, record->line.size())))
            record.reset();
        // Refused rows count too, since count(*) included them; otherwise `done` would not reach
        // `total`.
        ++progress.done;
        // A stop asked for by the sink leaves `refused` false: the file itself was not at fault.
        if (!sink(std::move(record)))
            return read;
    }
    // next() returns false both after the last row and on an error; only lastError tells a
    // complete reading from one cut short.
    if (query.lastError().isValid()) {
        read.refused = true;
        read.why = tr("файл повреждён (%1)").arg(query.lastError().text());
    }
    return read;
}

std::optional<std::vector<SourceProfile>> historyFileProfiles(const QString& path, QString& why)
{
    SourceConnection connection(path, QStringLiteral("import-profiles"));
    if (!connection.isOpen()) {
        why = tr("файл не открывается (%1)").arg(connection.errorText());
        return std::nullopt;
    }
    QSqlDatabase& db = connection.database();
    QSqlError error;
    const FileKind kind = fileKind(db, TrialStore::schemaVersion, error);
    if (kind != FileKind::Ours) {
        // Called only for the message it puts in `why`: the kind is already known not to be Ours,
        // so it gives no version. A file that is Ours skips quick_check here.
        std::optional<int> refused = checkedVersion(db, why);
        Q_UNUSED(refused);
        return std::nullopt;
    }
    std::vector<SourceProfile> profiles;
    QSqlQuery query(db);
    if (db.tables().contains(QStringLiteral("profiles"))
        && query.exec(QStringLiteral("SELECT id, name FROM profiles ORDER BY id"))) {
        while (query.next())
            profiles.push_back({query.value(0).toLongLong(), query.value(1).toString()});
    }
    // Reached without a profiles table, with an empty one, or when the query did not run, so a
    // successful result has at least one profile.
    if (profiles.empty())
        profiles.push_back({1, QStringLiteral("основной")});
    return profiles;
}

}  // namespace tastoro
