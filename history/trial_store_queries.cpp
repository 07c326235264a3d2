// Reading and deleting kept trials.
#include "trial_store.h"

#include "intervals_text.h"
#include "plausible.h"
#include "transaction.h"
#include "trial_row.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace tastoro {

namespace {

// Deleted in one statement each, so a long deletion can report its progress
// and be cancelled between them.
constexpr int DeleteBatch = 500;

// summaryFrom() reads these by position, so the order here and the indexes there change together.
// The refusals are counted by comparing lengths: a journal of 12 characters with two "@" shrinks
// to 10, which gives 2. A NULL journal gives NULL, not 0.
const char* const SummaryColumns = "SELECT id, finished_utc, substr(line, 1, 40), length, speed_cpm, mean_interval_s,"
                                   " mean_deviation_s, arrhythmia_pct, ended_by, step_ms,"
                                   // Each refusal of a journal has one "@" (journal_text.h), the keys none.
                                   " length(journal) - length(replace(journal, '@', '')), profile_id, beat_ms,"
                                   // Read and parsed only for the trials typed with the beat.
                                   " CASE WHEN beat_ms > 0 THEN intervals_ms END FROM trials";

double numberOf(const QVariant& value)
{
    return value.isNull() ? NAN : value.toDouble();
}

TrialSummary summaryFrom(const QSqlQuery& query)
{
    TrialSummary row;
    row.id = query.value(0).toLongLong();
    row.finished = QDateTime::fromString(query.value(1).toString(), Qt::ISODateWithMs);
    row.lineStart = query.value(2).toString();
    row.length = query.value(3).toInt();
    row.speedCpm = numberOf(query.value(4));
    row.meanIntervalS = numberOf(query.value(5));
    row.meanDeviationS = numberOf(query.value(6));
    row.arrhythmiaPct = numberOf(query.value(7));
    row.end = static_cast<TrialEnd>(query.value(8).toInt());
    row.stepMs = query.value(9).toInt();
    if (const QVariant refused = query.value(10); !refused.isNull())
        row.refused = refused.toLongLong();
    row.profileId = query.value(11).toLongLong();
    // Judged on the fields filled so far, before the beat is set.
    row.damaged = !plausibleSummary(row);
    if (const QVariant beat = query.value(12); !beat.isNull()) {
        // A beat of 0 comes without intervals, by the CASE in SummaryColumns. Intervals that do
        // not parse are passed on as an empty span.
        const auto intervals = parseIntervals(query.value(13).toString().toStdString());
        setBeat(row, beat.toInt(),
                intervals ? std::span<const std::int64_t>(*intervals) : std::span<const std::int64_t>());
    }
    return row;
}

// Deleted trials are overwritten in the file (secure_delete), but the
// journal would still hold the pages they were on until it is checkpointed.
void forgetDeleted(QSqlQuery& query)
{
    // Has to follow the commit, as a checkpoint cannot run inside a write transaction. TRUNCATE
    // also cuts the journal file to zero length.
    query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

}  // namespace

std::vector<TrialSummary> TrialStore::summaries(std::optional<qint64> profile)
{
    std::vector<TrialSummary> rows;
    if (!open())
        return rows;
    QSqlQuery query(database());
    query.setForwardOnly(true);
    // The placeholder exists only with a profile, so the bind below has the same condition.
    query.prepare(QLatin1String(SummaryColumns) + (profile ? QLatin1String(" WHERE profile_id = ?") : QLatin1String())
                  + QLatin1String(" ORDER BY finished_utc DESC, id DESC"));
    if (profile)
        query.addBindValue(*profile);
    if (!query.exec()) {
        fail(QStringLiteral("read"), query.lastError());
        return rows;
    }
    while (query.next())
        rows.push_back(summaryFrom(query));
    return rows;
}

std::optional<TrialSummary> TrialStore::summary(qint64 id)
{
    if (!open())
        return std::nullopt;
    QSqlQuery query(database());
    query.prepare(QLatin1String(SummaryColumns) + QLatin1String(" WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        fail(QStringLiteral("read"), query.lastError());
        return std::nullopt;
    }
    // An unknown id is no failure and leaves status_ as it was.
    if (!query.next())
        return std::nullopt;
    return summaryFrom(query);
}

std::optional<TrialRecord> TrialStore::load(qint64 id)
{
    if (!open())
        return std::nullopt;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT %1 FROM trials WHERE id = ?").arg(QLatin1String(TrialRowColumns)));
    query.addBindValue(id);
    if (!query.exec()) {
        fail(QStringLiteral("read"), query.lastError());
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    // Also nothing when the stored intervals do not parse; status_ is not set then.
    return decodeTrialRow(query);
}

bool TrialStore::remove(const std::vector<qint64>& ids, const Progress& progress)
{
    if (!open())
        return false;
    Transaction transaction(database());
    if (!transaction.begun())
        return fail(QStringLiteral("delete"), transaction.error());
    QSqlQuery query(database());
    query.prepare(QStringLiteral("DELETE FROM trials WHERE id = ?"));
    const qint64 total = static_cast<qint64>(ids.size());
    for (qint64 done = 0; done < total; ++done) {
        // Asked before each batch: 1200 ids report 0, 500 and 1000. On cancelling, the Transaction
        // destructor brings back the rows already deleted, and the cleared status_ tells this
        // false from a failure.
        if (progress && done % DeleteBatch == 0 && !progress(done, total)) {
            status_ = {};
            return false;
        }
        query.addBindValue(ids[static_cast<std::size_t>(done)]);
        // An id with no row deletes nothing and still counts as done.
        if (!query.exec())
            return fail(QStringLiteral("delete"), query.lastError());
    }
    if (!transaction.commit())
        return fail(QStringLiteral("delete"), transaction.error());
    // After the commit it is too late to cancel, so the answer is ignored.
    if (progress)
        progress(total, total);
    forgetDeleted(query);
    return true;
}

bool TrialStore::removeAll(const Progress& progress)
{
    if (!open())
        return false;
    // The write lock is taken at once, so no other program can add or delete trials between the
    // count and the last batch.
    Transaction transaction(database());
    if (!transaction.begun())
        return fail(QStringLiteral("delete"), transaction.error());
    QSqlQuery query(database());
    qint64 total = 0;
    // The count serves only the progress report: if it fails, total stays 0 and the deletion goes
    // on.
    if (query.exec(QStringLiteral("SELECT count(*) FROM trials")) && query.next())
        total = query.value(0).toLongLong();
    query.finish();
    const QString batch
        = QStringLiteral("DELETE FROM trials WHERE id IN (SELECT id FROM trials LIMIT %1)").arg(DeleteBatch);
    // 1200 trials go as 500, 500 and 200, and a fourth statement that deletes nothing ends the
    // loop. Progress is told 0, 500, 1000 and 1200, all before the commit, so even the last call
    // can still cancel.
    for (qint64 done = 0;;) {
        if (progress && !progress(done, total)) {
            status_ = {};
            return false;
        }
        if (!query.exec(batch))
            return fail(QStringLiteral("delete"), query.lastError());
        const int deleted = query.numRowsAffected();
        if (deleted <= 0)
            break;
        done += deleted;
    }
    if (!transaction.commit())
        return fail(QStringLiteral("delete"), transaction.error());
    forgetDeleted(query);
    return true;
}

}  // namespace tastoro
