// The one reading of a stored trial: a row of the trials table, selected
// with TrialRowColumns, back into a record.
#pragma once

#include "trial_history.h"

class QSqlQuery;

namespace tastoro {

// The columns decodeTrialRow reads, in its order, for a SELECT.
inline constexpr const char* TrialRowColumns = "id, finished_utc, line, intervals_ms, ended_by, journal, profile_id, beat_ms, line_source";

// Nothing when the intervals are not a list of whole milliseconds. The
// caller decides whether they fit the line. A journal that does not fit
// the line's length is left out; the trial still counts from its intervals.
std::optional<TrialRecord> decodeTrialRow(const QSqlQuery& query);

}  // namespace tastoro
