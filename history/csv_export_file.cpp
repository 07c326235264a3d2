/*
 * Streams trials from the history database into a CSV file, one query row at a time.
 * exportTrialsCsv() opens the destination first and the database second, then hands both to
 * writeRows(), which gathers text in one buffer and writes it out in pieces of about a mebibyte.
 * Rows that fail the checks are counted and passed over, while cancelling or a read or write error
 * ends the export. The result in the outcome alone decides whether the file is committed or
 * dropped, so an early return has to set it first.
 */
#include "csv_export_file.h"

#include "csv_export.h"
#include "plausible.h"
#include "read_connection.h"
#include "transaction.h"
#include "trial_row.h"

#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace tastoro {

namespace {

// Written out whenever this much has gathered.
constexpr std::size_t FlushBytes = 1 << 20;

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
    // No list at all means the whole table, while an empty list makes an empty join and so a file
    // with just the header. The table is temporary: the history file itself gains nothing, and the
    // ids are gone with the connection.
    if (ids) {
        if (!query.exec(QStringLiteral("CREATE TEMP TABLE chosen (id INTEGER PRIMARY KEY)")))
            return failed(ExportOutcome::ReadFailed, query.lastError().text());
        Transaction transaction(db, Transaction::Deferred);
        if (!transaction.begun())
            return failed(ExportOutcome::ReadFailed, transaction.error().text());
        QSqlQuery insert(db);
        // A repeated id is ignored instead of failing on the primary key, so its trial is exported
        // once.
        insert.prepare(QStringLiteral("INSERT OR IGNORE INTO chosen (id) VALUES (?)"));
        for (qint64 id : *ids) {
            insert.addBindValue(id);
            if (!insert.exec())
                return failed(ExportOutcome::ReadFailed, insert.lastError().text());
        }
        insert.finish();
        transaction.commit();
        progress.total = static_cast<qint64>(ids->size());
        from = QStringLiteral("trials JOIN temp.chosen USING (id)");
    } else if (query.exec(QStringLiteral("SELECT count(*) FROM trials")) && query.next()) {
        progress.total = query.value(0).toLongLong();
    }
    query.finish();
    if (!query.exec(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY finished_utc, id").arg(QLatin1String(TrialRowColumns), from)))
        return failed(ExportOutcome::ReadFailed, query.lastError().text());

    std::string csv = csvHeader();
    // The extra sixteenth, 65,536 bytes, is room for the trial that carries the buffer past the
    // mark, since the size is looked at only after a whole trial is appended. A longer trial makes
    // the string grow.
    csv.reserve(FlushBytes + (FlushBytes >> 4));
    while (query.next()) {
        if (progress.cancelled)
            return failed(ExportOutcome::Cancelled, {});
        const std::optional<TrialRecord> record = decodeTrialRow(query);
        const int end = query.value(4).toInt();
        // A row has to decode, have intervals that fit the length of its line, and hold 0, 1 or 2
        // in the column at index 4. A row that does not is counted and the export goes on.
        if (!record || !plausibleIntervals(record->intervalsMs, record->line.size()) || end < 0 || end > 2) {
            ++outcome.damaged;
        } else {
            appendTrialCsv(csv, *record);
            ++outcome.exported;
        }
        ++progress.done;
        if (csv.size() >= FlushBytes) {
            if (file.write(csv.data(), static_cast<qint64>(csv.size())) < 0)
                return failed(ExportOutcome::WriteFailed, file.errorString());
            csv.clear();
        }
    }
    // next() returns false after the last row and on an error alike, so the error has to be asked
    // for, or a broken read would pass for a complete file.
    if (query.lastError().isValid())
        return failed(ExportOutcome::ReadFailed, query.lastError().text());
    // Writes what is left below the mark, which for an empty selection is the header alone.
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
    {
        ReadConnection connection(database, QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"), QStringLiteral("export"));
        if (connection.isOpen()) {
            outcome = writeRows(connection.database(), ids, file, progress);
        } else {
            outcome.result = ExportOutcome::ReadFailed;
            outcome.detail = connection.errorText();
        }
    }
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
