// Merging another history into this one: another machine's history file
// (any layout this program knows, opened read-only and never changed) or a
// CSV file this program exported. A trial is added only when the history
// has no trial of the same finish time, line and intervals (compared as the
// file keeps them: the finish time's text, the line's characters, and the
// whole milliseconds separated by single spaces), so importing a file
// again, or a history that had itself imported this one, adds nothing.
//
// Everything is added in one transaction: an import cancelled, failed or
// cut off by the program's end leaves the history as it was.
#pragma once

#include "task_progress.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tastoro {

struct ImportOutcome {
    enum Result {
        Imported,
        Cancelled,
        Refused,  // the file as a whole: newer, damaged, not a history; `detail` says why
        Failed,   // the history could not be written; `detail` has the database's words
    };
    Result result = Imported;
    qint64 added = 0;
    qint64 alreadyThere = 0;
    // Trials left out: rows whose numbers cannot be a trial, or trials of a
    // CSV file with a bad row.
    qint64 refused = 0;
    // Rows of a CSV file that could not be read as a trial's row.
    qint64 badRows = 0;
    QString detail;
};

// A profile of the file being imported, with its id there.
struct SourceProfile {
    qint64 id = 0;
    QString name;
};

// Where the imported trials go: all into the profile of one name, or, for
// a file that keeps several keyboards apart, each trial into the profile
// named as its own is in the file. Either is made when the history has no
// profile of that name. A bare name converts: it is the common choice.
struct ImportProfiles {
    ImportProfiles(QString oneProfile = {}) : name(std::move(oneProfile)) {}  // NOLINT(google-explicit-constructor)
    static ImportProfiles bySourceProfiles()
    {
        ImportProfiles profiles;
        profiles.bySource = true;
        return profiles;
    }
    // Nothing chosen: the user cancelled the choice.
    bool none() const { return !bySource && name.isEmpty(); }

    QString name;
    bool bySource = false;
};

// Adds the trials of `sourcePath` to the history open on `target` (at the
// current layout), into the profiles `into` names.
ImportOutcome importHistory(const QSqlDatabase& target, const QString& sourcePath, const ImportProfiles& into,
                            TaskProgress& progress);

// What the user is told: the counts of an import done ("Добавлено: N, уже
// было: M, отклонено: K", and the CSV rows left out when there were any),
// a file refused as a whole, and a history that could not be written.
QString importSummaryText(const ImportOutcome& outcome);
QString importRefusalText(const QString& why);
QString importFailureText(const QString& detail);

// The profile names of the file to import, the first one first: "основной"
// alone for a file kept before profiles or a CSV file; nothing when the
// file cannot be imported, with `why` telling why.
std::optional<QStringList> sourceProfileNames(const QString& sourcePath, QString& why);

// The same with each profile's id in the file, by id.
std::optional<std::vector<SourceProfile>> sourceProfiles(const QString& sourcePath, QString& why);

}  // namespace tastoro
