// The one reading of a stored trial: a row of the trials table, selected
// with TrialRowColumns, back into a record.
#pragma once

#include "trial_history.h"

class QSqlQuery;

namespace tastoro {

// The columns decodeTrialRow reads, in its order, for a SELECT.
inline constexpr const char* TrialRowColumns
    = "id, finished_utc, line, intervals_ms, ended_by, journal, profile_id, beat_ms, line_source";

// Nothing when the intervals are not a list of whole milliseconds. The
// caller decides whether they fit the line. A journal that does not fit
// the line's length is left out; the trial still counts from its intervals.
std::optional<TrialRecord> decodeTrialRow(const QSqlQuery& query);

// The one writing of a trial: the statement to prepare, and its values
// bound for `record`. Figures the record does not carry are replayed from
// its line and intervals.
inline constexpr const char* TrialInsertSql
    = "INSERT INTO trials (finished_utc, line, intervals_ms, ended_by, length, speed_cpm, mean_interval_s,"
      " mean_deviation_s, arrhythmia_pct, journal, step_ms, profile_id, beat_ms, line_source)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
void bindTrialInsert(QSqlQuery& query, const TrialRecord& record);

}  // namespace tastoro
