/*
 * Keeps finished trials in memory until one transaction has written them all, so a failed write
 * loses none and a later one takes them along. save() queues and calls retry(), which opens the
 * file, writes, gives the records their ids and leaves them for takeWritten(). saveAside() runs
 * the same path against another file. Failures leave their reason in status_.
 */
#include "trial_store.h"

#include "intervals_text.h"
#include "journal_text.h"
#include "schema.h"
#include "timing_step.h"
#include "replay.h"
#include "read_connection.h"
#include "store_errors.h"
#include "transaction.h"
#include "trial_row.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace tastoro {

using namespace store_errors;

TrialStore::TrialStore(QString folder) : TrialStore(std::move(folder), Options{})
{}

TrialStore::TrialStore(QString folder, Options options)
    : folder_(std::move(folder)), options_(std::move(options)),
      connection_(uniqueConnectionName(QStringLiteral("history")))
{}

TrialStore::~TrialStore()
{
    // Trials still waiting are not written here.
    close();
}

QString TrialStore::path() const
{
    return QDir(folder_).filePath(fileName());
}

QSqlDatabase TrialStore::database() const
{
    return QSqlDatabase::database(connection_, false);
}

// The result is always false, so a caller can return it directly; `what` becomes the detail only
// when the database gave no text.
bool TrialStore::fail(const QString& what, const QSqlError& error)
{
    StoreProblem problem = StoreProblem::Other;
    switch (primaryCode(error)) {
    case Full:
        problem = StoreProblem::DiskFull;
        break;
    case Busy:
    case Locked:
        problem = StoreProblem::Busy;
        break;
    case ReadOnly:
    case CantOpen:
        problem = StoreProblem::FolderNotWritable;
        break;
    default:
        break;
    }
    const QString text = error.text().trimmed();
    status_ = {problem, text.isEmpty() ? what : text};
    return false;
}

bool TrialStore::save(TrialRecord record)
{
    enqueue(std::move(record));
    return retry();
}

bool TrialStore::retry()
{
    if (waiting_.empty())
        return true;
    if (!open())
        return false;
    QSqlError error = writeWaiting();
    // movedAside_ stays set once a file was moved, so a store moves at most one damaged file;
    // later damage is reported as a failure.
    if (isDamage(error) && movedAside_.isEmpty()) {
        // Damage found only now: keep the file aside and write to a new one.
        close();
        if (!moveAside())
            return fail(QStringLiteral("save"), error);
        if (!openFile())
            return false;
        error = writeWaiting();
    }
    if (error.isValid())
        return fail(QStringLiteral("save"), error);
    // The write held the file's write lock, so its rows took the ids after
    // the largest before them, one by one.
    QSqlQuery last(database());
    const qint64 lastId
        = last.exec(QStringLiteral("SELECT last_insert_rowid()")) && last.next() ? last.value(0).toLongLong() : 0;
    // With three trials waiting and a last id of 12, counting starts at 9 and gives 10, 11 and 12.
    // If the id could not be read, the records get 0 although their rows are stored.
    qint64 id = lastId - static_cast<qint64>(waiting_.size());
    for (TrialRecord& record : waiting_)
        record.id = lastId > 0 ? ++id : 0;
    written_ = std::exchange(waiting_, {});
    status_ = {};
    return true;
}

bool TrialStore::saveAside(const QString& fallbackFolder)
{
    if (waiting_.empty())
        return true;
    const QString original = activePath();
    for (const QString& folder : {QFileInfo(original).path(), fallbackFolder}) {
        if (folder.isEmpty())
            continue;
        // Without closing, retry() could go on with the old file instead of opening the new path.
        close();
        activePath_ = newFileBeside(folder, QStringLiteral("saved"));
        if (retry()) {
            changes_.push_back({FileChange::SavedAside, original, activePath_});
            return true;
        }
    }
    return false;
}

QSqlError TrialStore::writeWaiting()
{
    QSqlDatabase db = database();
    Transaction transaction(db);
    if (!transaction.begun())
        return transaction.error();
    QSqlQuery query(db);
    query.prepare(QLatin1String(TrialInsertSql));
    // waiting_ is only read here: an error return rolls back through the Transaction destructor
    // and the records stay queued.
    for (const TrialRecord& record : waiting_) {
        bindTrialInsert(query, record);
        if (!query.exec())
            return query.lastError();
    }
    if (!transaction.commit())
        return transaction.error();
    return {};
}

}  // namespace tastoro
