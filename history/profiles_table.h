// The keyboard profiles of a history file: every trial belongs to one
// (trials.profile_id), and the file always keeps at least one. Names are
// kept trimmed, never empty, and no two alike. These work on a connection
// the caller opened at the current layout; only deleteProfile begins a
// transaction of its own, the others are single statements and so can run
// inside the caller's (an import adds its profile with the trials it adds).
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <optional>
#include <vector>

namespace tastoro {

struct Profile {
    qint64 id = 0;
    QString name;
    qint64 trials = 0;  // how many trials it holds (listProfiles only)
    friend bool operator==(const Profile&, const Profile&) = default;
};

// The profile every trial kept before profiles existed belongs to.
inline constexpr qint64 FirstProfileId = 1;

enum class ProfileOutcome {
    Done,
    EmptyName,    // nothing left of the name once trimmed
    NameTaken,    // another profile has the name
    NotFound,     // no profile with that id (or the one to move the trials to)
    LastProfile,  // the only profile cannot be deleted
    Failed,       // the database failed; `error` says how
};

struct ProfileResult {
    ProfileOutcome outcome = ProfileOutcome::Failed;
    qint64 id = 0;  // the profile added, found, renamed or deleted
    QSqlError error;
    bool ok() const { return outcome == ProfileOutcome::Done; }
};

// The name as it is kept: spaces at either end dropped.
QString profileName(const QString& typed);

// Every profile with its count of trials, by id (the first one first).
std::optional<std::vector<Profile>> listProfiles(const QSqlDatabase& db, QSqlError& error);
ProfileResult addProfile(const QSqlDatabase& db, const QString& name);
// The profile of that name, made when there is none.
ProfileResult findOrCreateProfile(const QSqlDatabase& db, const QString& name);
ProfileResult renameProfile(const QSqlDatabase& db, qint64 id, const QString& name);
// Deletes the profile and its trials, or, given `moveTo`, moves its trials
// there first; in one transaction, so either all of it happens or nothing.
ProfileResult deleteProfile(const QSqlDatabase& db, qint64 id, std::optional<qint64> moveTo);

}  // namespace tastoro
