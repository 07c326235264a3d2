// The two kinds of file an import reads, each as a stream of trials: a
// history file opened read-only, of any layout this program knows, and a
// CSV file this program exported (its rows grouped back into trials).
#pragma once

#include "history_import.h"
#include "task_progress.h"
#include "trial_history.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tastoro {

// Called with each trial in turn, or with nothing for a stored trial that
// cannot be one (refused); false stops the reading.
using TrialSink = std::function<bool(std::optional<TrialRecord>)>;

struct SourceRead {
    bool refused = false;  // the file as a whole; `why` tells why
    QString why;
    qint64 badRows = 0;  // CSV rows that were not a trial's row
};

enum class SourceKind { HistoryFile, Csv, Other };
SourceKind sourceKind(const QString& path);

// Each checks the file before the first trial is handed over, and keeps
// `progress` (trials for a history file, bytes for a CSV file).
SourceRead readHistoryFile(const QString& path, TaskProgress& progress, const TrialSink& sink);
SourceRead readCsvFile(const QString& path, TaskProgress& progress, const TrialSink& sink);

// The profiles of a history file by id, "основной" alone (as the first
// profile) before profiles.
std::optional<std::vector<SourceProfile>> historyFileProfiles(const QString& path, QString& why);

}  // namespace tastoro
