#include "kept_trials.h"

#include "read_connection.h"
#include "trial_row.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <limits>

namespace tastoro {

namespace {

// The stored form, 2026-12-16T06:20:00.125Z, read without a QDateTime per
// row; anything else through Qt.
std::int64_t utcMsOf(const std::string& iso)
{
    const auto digits = [&](std::size_t at, std::size_t count, int& value) {
        value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (iso[i] < '0' || iso[i] > '9')
                return false;
            value = value * 10 + (iso[i] - '0');
        }
        return true;
    };
    int y, mo, d, h, mi, s, ms;
    if (iso.size() == 24 && iso[4] == '-' && iso[7] == '-' && iso[10] == 'T' && iso[13] == ':' && iso[16] == ':'
        && iso[19] == '.' && iso[23] == 'Z' && digits(0, 4, y) && digits(5, 2, mo) && digits(8, 2, d)
        && digits(11, 2, h) && digits(14, 2, mi) && digits(17, 2, s) && digits(20, 3, ms) && mo >= 1 && mo <= 12) {
        // Days from the civil date (the proleptic Gregorian calendar).
        const int yy = y - (mo <= 2);
        const int era = yy / 400;
        const int yoe = yy - era * 400;
        const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        const std::int64_t days = std::int64_t{era} * 146097 + doe - 719468;
        return ((days * 24 + h) * 60 + mi) * 60000 + s * 1000 + ms;
    }
    return QDateTime::fromString(QString::fromStdString(iso), Qt::ISODateWithMs).toMSecsSinceEpoch();
}

// The typist's local day of a moment. Every time zone's offset is a whole
// number of quarter hours, so one look-up per quarter hour is enough.
class LocalDays {
public:
    std::int32_t of(std::int64_t utcMs)
    {
        const std::int64_t quarter = utcMs >= 0 ? utcMs / QuarterMs : (utcMs - QuarterMs + 1) / QuarterMs;
        if (quarter != quarter_) {
            quarter_ = quarter;
            const QDate date = QDateTime::fromMSecsSinceEpoch(quarter * QuarterMs, Qt::UTC).toLocalTime().date();
            day_ = static_cast<std::int32_t>(date.toJulianDay() - UnixEpochJulianDay);
        }
        return day_;
    }

private:
    static constexpr std::int64_t QuarterMs = 15 * 60 * 1000;
    static constexpr qint64 UnixEpochJulianDay = 2440588;
    std::int64_t quarter_ = std::numeric_limits<std::int64_t>::min();
    std::int32_t day_ = 0;
};

// A row whose intervals do not fit its line is left out here; one whose
// journal does not is kept without it.
void readRows(QSqlQuery& query, std::vector<KeptTrial>& trials)
{
    LocalDays days;
    while (query.next()) {
        std::optional<TrialRecord> record = decodeTrialRow(query);
        if (!record)
            continue;
        KeptTrial trial{std::move(record->line), std::move(record->intervalsMs), std::move(record->journal)};
        trial.finishedMs = utcMsOf(record->finishedUtc);
        trial.day = days.of(trial.finishedMs);
        trial.drill = record->lineSource == LineSource::Weak || record->lineSource == LineSource::Drill;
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
        if (!choice.finishedBeforeUtc.isEmpty())
            where << QStringLiteral("finished_utc < ?");
        if (choice.profileId)
            where << QStringLiteral("profile_id = ?");
        query.prepare(select
                      + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QLatin1String(" AND "))));
        if (!choice.finishedSinceUtc.isEmpty())
            query.addBindValue(choice.finishedSinceUtc);
        if (!choice.finishedBeforeUtc.isEmpty())
            query.addBindValue(choice.finishedBeforeUtc);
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
