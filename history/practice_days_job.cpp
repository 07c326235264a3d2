/*
 * Turns the stored trials into practice days and streaks. Each row's finish time and summed
 * intervals become a pair that practiceDays groups by local day, and streaks then works from those
 * days and today. A row that fails either conversion is counted as damaged and skipped, while a
 * failed opening or query gives up the whole result.
 */
#include "practice_days_job.h"

#include "intervals_text.h"
#include "read_connection.h"
#include "replay.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

#include <vector>

namespace tastoro {

namespace {

// Intervals of 120, 80 and 200 give 400; a single value out of range discards the whole row, so no
// partial sum is counted.
std::optional<std::int64_t> typingTime(const QString& intervalsText)
{
    const auto intervals = parseIntervals(intervalsText.toStdString());
    if (!intervals)
        return std::nullopt;
    std::int64_t sum = 0;
    for (std::int64_t ms : *intervals) {
        if (ms < 0 || ms > MaxKeptIntervalMs)
            return std::nullopt;
        sum += ms;
    }
    return sum;
}

}  // namespace

std::shared_ptr<const PracticeDaysResult> readPracticeDays(const QString& path, std::int64_t nowUtcMs,
                                                           const UtcOffsetAt& offsetAt)
{
    auto result = std::make_shared<PracticeDaysResult>();
    // Set before the file is looked for, so a missing file still yields a valid day.
    result->today = localDay(nowUtcMs, offsetAt);
    // No file yet: no trial yet.
    if (!QFileInfo::exists(path))
        return result;
    ReadConnection connection(path, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"),
                              QStringLiteral("practice-days"));
    if (!connection.isOpen())
        return nullptr;
    // Declared after connection, so it is destroyed before the connection is removed.
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT finished_utc, intervals_ms FROM trials")))
        return nullptr;
    std::vector<TimedTrial> trials;
    while (query.next()) {
        const std::optional<std::int64_t> finished = parseUtcMs(query.value(0).toString().toStdString());
        const std::optional<std::int64_t> typing = typingTime(query.value(1).toString());
        if (!finished || !typing) {
            ++result->damaged;
            continue;
        }
        trials.push_back({*finished, *typing});
    }
    result->days = practiceDays(trials, offsetAt);
    result->streaks = streaks(result->days, result->today);
    return result;
}

UtcOffsetAt systemUtcOffset()
{
    // Takes milliseconds but returns seconds, the unit of offsetFromUtc.
    return [](std::int64_t utcMs) {
        return static_cast<std::int64_t>(QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime).offsetFromUtc());
    };
}

}  // namespace tastoro
