#include "csv_export_file.h"

#include "csv_export.h"
#include "intervals_text.h"
#include "journal_text.h"
#include "plausible.h"

#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>

namespace tastoro {

namespace {

// Written out whenever this much has gathered.
constexpr std::size_t FlushBytes = 1 << 20;

QString newConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tastoro-export-%1").arg(++counter);
}

// Reads the chosen trials oldest first; the ids go into a table of the
// connection's own, so any number of them costs one join.
ExportOutcome writeRows(QSqlDatabase& db, const std::optional<std::vector<qint64>>& ids, QSaveFile& file,
                        TaskProgress& progress)
{
    ExportOutcome outcome;
    auto failed = [&outcome](ExportOutcome::Result result, const QString& detail) {
        outcome.result = result;
        outcome.detail = detail;
        return outcome;
    };
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QString from = QStringLiteral("trials");
    if (ids) {
        if (!query.exec(QStringLiteral("CREATE TEMP TABLE chosen (id INTEGER PRIMARY KEY)"))
            || !query.exec(QStringLiteral("BEGIN")))
            return failed(ExportOutcome::ReadFailed, query.lastError().text());
        query.prepare(QStringLiteral("INSERT OR IGNORE INTO chosen (id) VALUES (?)"));
        for (qint64 id : *ids) {
            query.addBindValue(id);
            if (!query.exec())
                return failed(ExportOutcome::ReadFailed, query.lastError().text());
        }
        query.exec(QStringLiteral("COMMIT"));
        progress.total = static_cast<qint64>(ids->size());
        from = QStringLiteral("trials JOIN temp.chosen USING (id)");
    } else if (query.exec(QStringLiteral("SELECT count(*) FROM trials")) && query.next()) {
        progress.total = query.value(0).toLongLong();
    }
    query.finish();
    if (!query.exec(QStringLiteral("SELECT finished_utc, line, intervals_ms, ended_by, journal FROM %1"
                                   " ORDER BY finished_utc, id")
                        .arg(from)))
        return failed(ExportOutcome::ReadFailed, query.lastError().text());

    std::string csv = csvHeader();
    while (query.next()) {
        if (progress.cancelled)
            return failed(ExportOutcome::Cancelled, {});
        TrialRecord record;
        record.finishedUtc = query.value(0).toString().toStdString();
        const QList<uint> line = query.value(1).toString().toUcs4();
        record.line.assign(line.begin(), line.end());
        const auto intervals = parseIntervals(query.value(2).toString().toStdString());
        const int end = query.value(3).toInt();
        if (!intervals || !plausibleIntervals(*intervals, record.line.size()) || end < 0 || end > 2) {
            ++outcome.damaged;
        } else {
            record.intervalsMs = *intervals;
            record.end = static_cast<TrialEnd>(end);
            if (!query.value(4).isNull())
                record.journal = parseJournal(query.value(4).toString().toStdString(), record.line.size());
            appendTrialCsv(csv, record);
            ++outcome.exported;
        }
        ++progress.done;
        if (csv.size() >= FlushBytes) {
            if (file.write(csv.data(), static_cast<qint64>(csv.size())) < 0)
                return failed(ExportOutcome::WriteFailed, file.errorString());
            csv.clear();
        }
    }
    if (query.lastError().isValid())
        return failed(ExportOutcome::ReadFailed, query.lastError().text());
    if (file.write(csv.data(), static_cast<qint64>(csv.size())) < 0)
        return failed(ExportOutcome::WriteFailed, file.errorString());
    return outcome;
}

}  // namespace

ExportOutcome exportTrialsCsv(const QString& database, const std::optional<std::vector<qint64>>& ids,
                              const QString& csvPath, TaskProgress& progress)
{
    ExportOutcome outcome;
    QSaveFile file(csvPath);
    if (!file.open(QIODevice::WriteOnly)) {
        outcome.result = ExportOutcome::WriteFailed;
        outcome.detail = file.errorString();
        return outcome;
    }
    const QString connection = newConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            outcome = writeRows(db, ids, file, progress);
            db.close();
        } else {
            outcome.result = ExportOutcome::ReadFailed;
            outcome.detail = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    // A file that is not complete never takes the chosen name.
    if (outcome.result != ExportOutcome::Written) {
        file.cancelWriting();
    } else if (!file.commit()) {
        outcome.result = ExportOutcome::WriteFailed;
        outcome.detail = file.errorString();
    }
    return outcome;
}

}  // namespace tastoro
