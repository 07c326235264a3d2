/*
 * Reads stored trials over a read-only connection opened for each call, either as one list or
 * grouped into spans of time. Both readers select TrialRowColumns, bind their values in the order
 * of the placeholders and hand the running query to readRows. That decodes each row, adds its
 * moment and local day, and passes on the trials whose intervals fit. When the connection does not
 * open or a query does not start, the caller gets nothing instead of a partial list.
 */
#include "kept_trials.h"

#include "read_connection.h"
#include "trial_row.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <iterator>
#include <limits>

namespace tastoro {

namespace {

// The stored form, 2026-12-16T06:20:00.125Z, read without a QDateTime per
// row; anything else through Qt.
std::int64_t utcMsOf(const std::string& iso)
{
    // Takes digits only, no sign or space. It indexes without a check, so the test of the size
    // must stay first in the condition below.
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
        // Years are counted from March, which puts the leap day last; January and February belong
        // to the year before. For 2026-12-16 the era is 5, the year in it 26, the day of the year
        // 290 and the day of the era 9786.
        const int era = yy / 400;
        const int yoe = yy - era * 400;
        // The term with 153 gives the days before a month counted from March: 0 for March, 31 for
        // April, 275 for December.
        const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        // 146097 is the days in 400 years and 719468 the days from 0000-03-01 to 1970-01-01, so
        // the example gives 730485 + 9786 - 719468 = 20803.
        const std::int64_t days = std::int64_t{era} * 146097 + doe - 719468;
        return ((days * 24 + h) * 60 + mi) * 60000 + s * 1000 + ms;
    }
    return QDateTime::fromString(QString::fromStdString(iso), Qt::ISODateWithMs).toMSecsSinceEpoch();
}

// The typist's local day of a moment. Every time zone's offset is a whole
// number of quarter hours, so a quarter hour falls on one local day; and
// no zone changes its offset twice within six hours, so where the offset
// is the same at both ends of six hours it holds all through them, and one
// look-up of the zone serves the many trials typed in between.
class LocalDays {
public:
    // Gives days since 1970-01-01 in local time. Trials may come in any order; those close in time
    // share the remembered window, while jumping about only costs more look-ups.
    std::int32_t of(std::int64_t utcMs)
    {
        const std::int64_t window = floorDiv(utcMs, WindowMs);
        if (window != window_) {
            window_ = window;
            offsetMs_ = offsetAt(window * WindowMs);
            // The far end is the start of the window's last quarter hour, not of the next window,
            // so a change exactly at the next window's start does not make this one unsteady.
            steady_ = offsetMs_ == offsetAt((window + 1) * WindowMs - QuarterMs);
        }
        if (steady_)
            return static_cast<std::int32_t>(floorDiv(utcMs + offsetMs_, DayMs));
        // Within a window where the offset changes, the day is looked up once for each run of
        // trials in the same quarter hour.
        const std::int64_t quarter = floorDiv(utcMs, QuarterMs);
        if (quarter != quarter_) {
            quarter_ = quarter;
            day_ = static_cast<std::int32_t>(floorDiv(quarter * QuarterMs + offsetAt(quarter * QuarterMs), DayMs));
        }
        return day_;
    }

private:
    static constexpr std::int64_t QuarterMs = 15 * 60 * 1000;
    static constexpr std::int64_t WindowMs = 6 * 3600 * 1000;
    static constexpr std::int64_t DayMs = 24 * 3600 * 1000;

    // Rounds down where plain division rounds towards zero: one millisecond before 1970 belongs to
    // day -1, not day 0.
    static std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : (a - b + 1) / b; }
    static std::int64_t offsetAt(std::int64_t utcMs)
    {
        return std::int64_t{QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC).toLocalTime().offsetFromUtc()} * 1000;
    }

    // No moment's window or quarter hour has this number, so the first call always looks the
    // offset up.
    std::int64_t window_ = std::numeric_limits<std::int64_t>::min();
    std::int64_t offsetMs_ = 0;
    bool steady_ = false;
    std::int64_t quarter_ = std::numeric_limits<std::int64_t>::min();
    std::int32_t day_ = 0;
};

// A row whose intervals do not fit its line is left out here; one whose
// journal does not is kept without it. `keep` is given each trial read.
template <class Keep>
void readRows(QSqlQuery& query, Keep keep)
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
            keep(std::move(trial));
    }
}

void readRows(QSqlQuery& query, std::vector<KeptTrial>& trials)
{
    readRows(query, [&](KeptTrial&& trial) { trials.push_back(std::move(trial)); });
}

}  // namespace

// Trials chosen by id come in the order of the ids, and an id that is not stored is passed over.
// Otherwise the query sets no order, so callers must not count on one.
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
            // One failed query ends the loop and discards the trials already read.
            if (!(ok = query.exec()))
                break;
            readRows(query, trials);
        }
    } else {
        // The conditions are joined in the order since, before, profile, and the values below must
        // be bound under the same tests in the same order.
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

std::optional<KeptTrialSpans> readKeptTrialSpans(const QString& path, const std::vector<QString>& bounds,
                                                 std::optional<qint64> profileId)
{
    ReadConnection connection(path, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"),
                              QStringLiteral("kept-trial-spans"));
    // An empty list of bounds is refused here because front() is used below.
    if (!connection.isOpen() || bounds.empty())
        return std::nullopt;
    // SQLite says which span a row falls in: the number of later bounds it
    // has reached.
    QString select = QStringLiteral("SELECT %1, 0").arg(QLatin1String(TrialRowColumns));
    // Each comparison adds 1 or 0. With the bounds "", B and C, a trial finished between B and C
    // gets 1 + 0 and falls in span 1; the count is right only while the bounds ascend.
    for (std::size_t i = 1; i < bounds.size(); ++i)
        select += QStringLiteral(" + (finished_utc >= ?)");
    QStringList where;
    if (!bounds.front().isEmpty())
        where << QStringLiteral("finished_utc >= ?");
    if (profileId)
        where << QStringLiteral("profile_id = ?");
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    query.prepare(select + QStringLiteral(" FROM trials")
                  + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QLatin1String(" AND "))));
    // The placeholders in the select list come before those of WHERE, so the later bounds are
    // bound first and the first bound after them.
    for (std::size_t i = 1; i < bounds.size(); ++i)
        query.addBindValue(bounds[i]);
    if (!bounds.front().isEmpty())
        query.addBindValue(bounds.front());
    if (profileId)
        query.addBindValue(*profileId);
    if (!query.exec())
        return std::nullopt;
    // The span follows the row's own columns: three columns have two commas, indexes 0 to 2, and
    // the span at 3. This holds as long as no column expression contains a comma.
    const int spanColumn = QString::fromLatin1(TrialRowColumns).count(QLatin1Char(',')) + 1;
    std::vector<std::vector<KeptTrial>> spans(bounds.size());
    // The query still stands on the row this trial was decoded from, so its span can be read here.
    readRows(query, [&](KeptTrial&& trial) {
        const auto span = static_cast<std::size_t>(query.value(spanColumn).toLongLong());
        spans[std::min(span, spans.size() - 1)].push_back(std::move(trial));
    });

    KeptTrialSpans read;
    std::size_t total = 0;
    for (const std::vector<KeptTrial>& span : spans)
        total += span.size();
    read.trials.reserve(total);
    // `starts` gets one entry more than there are spans, and an empty span repeats its
    // neighbour's: sizes 2, 0 and 3 give 0, 2, 2, 5.
    for (std::vector<KeptTrial>& span : spans) {
        read.starts.push_back(read.trials.size());
        std::move(span.begin(), span.end(), std::back_inserter(read.trials));
    }
    read.starts.push_back(read.trials.size());
    return read;
}

}  // namespace tastoro
