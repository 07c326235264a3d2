// Reading and deleting kept trials.
#include "trial_store.h"

#include "intervals_text.h"
#include "journal_text.h"
#include "plausible.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace tastoro {

namespace {

// Deleted in one statement each, so a long deletion can report its progress
// and be cancelled between them.
constexpr int DeleteBatch = 500;

const char* const SummaryColumns =
    "SELECT id, finished_utc, substr(line, 1, 40), length, speed_cpm, mean_interval_s,"
    " mean_deviation_s, arrhythmia_pct, ended_by, step_ms FROM trials";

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
    row.damaged = !plausibleSummary(row);
    return row;
}

// Deleted trials are overwritten in the file (secure_delete), but the
// journal would still hold the pages they were on until it is checkpointed.
void forgetDeleted(QSqlQuery& query)
{
    query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

}  // namespace

std::vector<TrialSummary> TrialStore::summaries()
{
    std::vector<TrialSummary> rows;
    if (!open())
        return rows;
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(QLatin1String(SummaryColumns) + QLatin1String(" ORDER BY finished_utc DESC, id DESC"))) {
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
    if (!query.next())
        return std::nullopt;
    return summaryFrom(query);
}

std::optional<TrialRecord> TrialStore::load(qint64 id)
{
    if (!open())
        return std::nullopt;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT finished_utc, line, intervals_ms, ended_by, journal FROM trials WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        fail(QStringLiteral("read"), query.lastError());
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    const auto intervals = parseIntervals(query.value(2).toString().toStdString());
    if (!intervals)
        return std::nullopt;
    TrialRecord record;
    record.id = id;
    record.finishedUtc = query.value(0).toString().toStdString();
    const QList<uint> line = query.value(1).toString().toUcs4();
    record.line.assign(line.begin(), line.end());
    record.intervalsMs = *intervals;
    record.end = static_cast<TrialEnd>(query.value(3).toInt());
    // A journal that does not fit its line is left out; the trial still
    // counts from its intervals.
    if (!query.value(4).isNull())
        record.journal = parseJournal(query.value(4).toString().toStdString(), record.line.size());
    return record;
}

bool TrialStore::remove(const std::vector<qint64>& ids, const Progress& progress)
{
    if (!open())
        return false;
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fail(QStringLiteral("delete"), query.lastError());
    query.prepare(QStringLiteral("DELETE FROM trials WHERE id = ?"));
    const qint64 total = static_cast<qint64>(ids.size());
    for (qint64 done = 0; done < total; ++done) {
        if (progress && done % DeleteBatch == 0 && !progress(done, total)) {
            query.exec(QStringLiteral("ROLLBACK"));
            status_ = {};
            return false;
        }
        query.addBindValue(ids[static_cast<std::size_t>(done)]);
        if (!query.exec()) {
            const QSqlError error = query.lastError();
            query.exec(QStringLiteral("ROLLBACK"));
            return fail(QStringLiteral("delete"), error);
        }
    }
    if (!query.exec(QStringLiteral("COMMIT"))) {
        const QSqlError error = query.lastError();
        query.exec(QStringLiteral("ROLLBACK"));
        return fail(QStringLiteral("delete"), error);
    }
    if (progress)
        progress(total, total);
    forgetDeleted(query);
    return true;
}

bool TrialStore::removeAll(const Progress& progress)
{
    if (!open())
        return false;
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fail(QStringLiteral("delete"), query.lastError());
    qint64 total = 0;
    if (query.exec(QStringLiteral("SELECT count(*) FROM trials")) && query.next())
        total = query.value(0).toLongLong();
    query.finish();
    const QString batch =
        QStringLiteral("DELETE FROM trials WHERE id IN (SELECT id FROM trials LIMIT %1)").arg(DeleteBatch);
    for (qint64 done = 0;;) {
        if (progress && !progress(done, total)) {
            query.exec(QStringLiteral("ROLLBACK"));
            status_ = {};
            return false;
        }
        if (!query.exec(batch)) {
            const QSqlError error = query.lastError();
            query.exec(QStringLiteral("ROLLBACK"));
            return fail(QStringLiteral("delete"), error);
        }
        const int deleted = query.numRowsAffected();
        if (deleted <= 0)
            break;
        done += deleted;
    }
    if (!query.exec(QStringLiteral("COMMIT"))) {
        const QSqlError error = query.lastError();
        query.exec(QStringLiteral("ROLLBACK"));
        return fail(QStringLiteral("delete"), error);
    }
    forgetDeleted(query);
    return true;
}

}  // namespace tastoro
