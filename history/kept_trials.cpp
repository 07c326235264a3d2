#include "kept_trials.h"

#include "intervals_text.h"
#include "journal_text.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <atomic>

namespace tastoro {

namespace {

QString readerName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tastoro-kept-trials-%1").arg(++counter);
}

// A row whose intervals do not fit its line is left out here; one whose
// journal does not is kept without it.
void readRows(QSqlQuery& query, std::vector<KeptTrial>& trials)
{
    while (query.next()) {
        KeptTrial trial;
        const QList<uint> line = query.value(0).toString().toUcs4();
        trial.line.assign(line.begin(), line.end());
        auto intervals = parseIntervals(query.value(1).toString().toStdString());
        if (!intervals)
            continue;
        trial.intervalsMs = std::move(*intervals);
        if (!intervalsFit(trial))
            continue;
        if (!query.value(2).isNull())
            trial.journal = parseJournal(query.value(2).toString().toStdString(), trial.line.size());
        trials.push_back(std::move(trial));
    }
}

}  // namespace

std::optional<std::vector<KeptTrial>> readKeptTrials(const QString& path, const KeptTrialsChoice& choice)
{
    const QString name = readerName();
    std::optional<std::vector<KeptTrial>> result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        if (db.open()) {
            std::vector<KeptTrial> trials;
            QSqlQuery query(db);
            query.setForwardOnly(true);
            const QString select = QStringLiteral("SELECT line, intervals_ms, journal FROM trials");
            bool ok = true;
            if (!choice.ids.empty()) {
                // One prepared query per trial: a selection may be long.
                query.prepare(select + QStringLiteral(" WHERE id = ?"));
                for (qint64 id : choice.ids) {
                    query.addBindValue(id);
                    if (!(ok = query.exec()))
                        break;
                    readRows(query, trials);
                }
            } else if (!choice.finishedSinceUtc.isEmpty()) {
                query.prepare(select + QStringLiteral(" WHERE finished_utc >= ?"));
                query.addBindValue(choice.finishedSinceUtc);
                if ((ok = query.exec()))
                    readRows(query, trials);
            } else if ((ok = query.exec(select))) {
                readRows(query, trials);
            }
            if (ok)
                result = std::move(trials);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

}  // namespace tastoro
