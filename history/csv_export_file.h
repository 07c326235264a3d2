// Writing kept trials to a CSV file (csv_export.h) as they are read, on the
// caller's thread with a connection of its own, so the program's own saves
// go on meanwhile. Memory stays that of one trial at a time; the file
// appears under its name only when complete.
#pragma once

#include "task_progress.h"

#include <QString>

#include <optional>
#include <vector>

namespace tastoro {

struct ExportOutcome {
    enum Result { Written, Cancelled, ReadFailed, WriteFailed };
    Result result = Written;
    qint64 exported = 0;
    // Rows whose numbers are beyond what a trial can hold: left out.
    qint64 damaged = 0;
    QString detail;  // the database's or the file system's own words
};

// The trials of the history file `database` with the given ids (all when
// there are none), oldest first, into `csvPath`.
ExportOutcome exportTrialsCsv(const QString& database, const std::optional<std::vector<qint64>>& ids,
                              const QString& csvPath, TaskProgress& progress);

}  // namespace tastoro
