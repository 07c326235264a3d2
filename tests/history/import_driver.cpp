// The import as a process of its own, for the test that kills it midway
// and for bench/import_timing.sh: import_driver FOLDER SOURCE,
// import_driver --copy FOLDER PATH, or import_driver --make FOLDER COUNT to
// write a history of COUNT trials of 60 characters (the first finished
// FIRST trials' time after New Year 2026, so two histories can differ).
// The trials' intervals repeat every 90 trials: the store keeps the first 90
// as the program would, and SQLite copies them on with later finish times,
// which under the sanitizers takes a second instead of half a minute.
#include "history_copy.h"
#include "import_command.h"
#include "trial_store.h"

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

using namespace tastoro;

namespace {

constexpr int Repeat = 90;
constexpr qint64 StepMs = 7919;

// Trials Repeat..count-1: trial i is trial i % Repeat finished i·StepMs
// after New Year 2026, its time written as Qt writes it.
bool copyOn(const QString& path, int first, int count)
{
    bool copied = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(path);
        QStringList columns;
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("PRAGMA table_info(trials)"))) {
            while (query.next()) {
                const QString name = query.value(1).toString();
                if (name != QLatin1String("id") && name != QLatin1String("finished_utc"))
                    columns << name;
            }
        }
        const QString kept = columns.join(QLatin1String(", "));
        const QString sql
            = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %2) "
                             "INSERT INTO trials (finished_utc, %3) "
                             "SELECT strftime('%Y-%m-%dT%H:%M:%S', 1767225600 + ((i + %4) * %5) / 1000, 'unixepoch') "
                             "|| '.' || substr('00' || (((i + %4) * %5) % 1000), -3) || 'Z', %6 "
                             "FROM n JOIN trials t ON t.id = n.i % %1 + 1 ORDER BY n.i")
                  .arg(Repeat)
                  .arg(count)
                  .arg(kept)
                  .arg(first)
                  .arg(StepMs)
                  .arg(QStringLiteral("t.") + columns.join(QLatin1String(", t.")));
        copied = !columns.isEmpty() && db.transaction() && query.exec(sql) && db.commit();
        if (!copied)
            std::fprintf(stderr, "%s\n", qUtf8Printable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    return copied;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if ((args.size() == 4 || args.size() == 5) && args[1] == QLatin1String("--make")) {
        const int first = args.size() == 5 ? args[4].toInt() : 0;
        const int count = args[3].toInt();
        {
            TrialStore store(args[2]);
            const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
            const std::u32string line = U"съешь же ещё этих мягких французских булок, да выпей чаю!!!!";
            for (int i = 0; i < std::min(count, Repeat); ++i) {
                TrialRecord record;
                record.finishedUtc
                    = start.addMSecs(qint64(i + first) * StepMs).toString(Qt::ISODateWithMs).toStdString();
                record.line = line;
                for (std::size_t k = 1; k < line.size(); ++k)
                    record.intervalsMs.push_back(100 + static_cast<std::int64_t>((i + k * 7) % Repeat));
                store.enqueue(std::move(record));
            }
            if (!store.retry())
                return 1;
        }
        return count <= Repeat || copyOn(QDir(args[2]).filePath(TrialStore::fileName()), first, count) ? 0 : 1;
    }
    if (args.size() == 4 && args[1] == QLatin1String("--copy")) {
        const CopyOutcome outcome = copyHistory(QDir(args[2]).filePath(TrialStore::fileName()), args[3]);
        if (!outcome.written)
            std::fprintf(stderr, "%s\n", qUtf8Printable(outcome.detail));
        return outcome.written ? 0 : 1;
    }
    if (args.size() != 3)
        return ImportUsage;
    return runImportCommand(args[1], args[2], QStringLiteral("основной"), stdout, stderr);
}
