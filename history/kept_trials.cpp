#include "kept_trials.h"

#include "read_connection.h"
#include "trial_row.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace tastoro {

namespace {

// A row whose intervals do not fit its line is left out here; one whose
// journal does not is kept without it.
void readRows(QSqlQuery& query, std::vector<KeptTrial>& trials)
{
    while (query.next()) {
        std::optional<TrialRecord> record = decodeTrialRow(query);
        if (!record)
            continue;
        KeptTrial trial{std::move(record->line), std::move(record->intervalsMs), std::move(record->journal)};
        if (intervalsFit(trial))
            trials.push_back(std::move(trial));
    }
}

}  // namespace

std::optional<std::vector<KeptTrial>> readKeptTrials(const QString& path, const KeptTrialsChoice& choice)
{
    ReadConnection connection(path, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"),
                              QStringLiteral("kept-trials"));
    if (!connection.isOpen())
        return std::nullopt;
    std::vector<KeptTrial> trials;
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    const QString select = QStringLiteral("SELECT %1 FROM trials").arg(QLatin1String(TrialRowColumns));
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
    } else {
        QStringList where;
        if (!choice.finishedSinceUtc.isEmpty())
            where << QStringLiteral("finished_utc >= ?");
        if (choice.profileId)
            where << QStringLiteral("profile_id = ?");
        query.prepare(select
                      + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QLatin1String(" AND "))));
        if (!choice.finishedSinceUtc.isEmpty())
            query.addBindValue(choice.finishedSinceUtc);
        if (choice.profileId)
            query.addBindValue(*choice.profileId);
        if ((ok = query.exec()))
            readRows(query, trials);
    }
    if (!ok)
        return std::nullopt;
    return trials;
}

}  // namespace tastoro
