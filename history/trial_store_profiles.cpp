// The keyboard profiles through the store's own connection, so that each
// change waits its turn behind the trials being written.
#include "trial_store.h"

#include <QSqlQuery>
#include <QVariant>

namespace tastoro {

// Nothing means the read failed, with the reason in status(); open() has already set it when the
// file could not be opened.
std::optional<std::vector<Profile>> TrialStore::profiles()
{
    if (!open())
        return std::nullopt;
    QSqlError error;
    std::optional<std::vector<Profile>> list = listProfiles(database(), error);
    if (!list)
        fail(QStringLiteral("read"), error);
    return list;
}

ProfileResult TrialStore::addProfile(const QString& name)
{
    // The result carries no error of its own here; the reason is in status().
    if (!open())
        return {ProfileOutcome::Failed, 0, {}};
    // Qualified, because the member of the same name hides the free function. Only Failed reaches
    // status_; the caller reads other outcomes from the result.
    ProfileResult result = tastoro::addProfile(database(), name);
    if (result.outcome == ProfileOutcome::Failed)
        fail(QStringLiteral("save"), result.error);
    return result;
}

ProfileResult TrialStore::renameProfile(qint64 id, const QString& name)
{
    if (!open())
        return {ProfileOutcome::Failed, id, {}};
    ProfileResult result = tastoro::renameProfile(database(), id, name);
    if (result.outcome == ProfileOutcome::Failed)
        fail(QStringLiteral("save"), result.error);
    return result;
}

ProfileResult TrialStore::deleteProfile(qint64 id, std::optional<qint64> moveTo)
{
    if (!open())
        return {ProfileOutcome::Failed, id, {}};
    ProfileResult result = tastoro::deleteProfile(database(), id, moveTo);
    if (result.outcome == ProfileOutcome::Failed)
        fail(QStringLiteral("delete"), result.error);
    return result;
}

// Empty both when no trial matches and when the read fails; a failure also sets status_.
std::vector<std::int64_t> TrialStore::steps(qint64 profile, const QString& sinceUtc)
{
    std::vector<std::int64_t> found;
    if (!open())
        return found;
    QSqlQuery query(database());
    query.setForwardOnly(true);
    // Times are compared as text, so sinceUtc needs the stored form with milliseconds: "." sorts
    // before "Z", and a bound ending in 00Z would leave out a trial at 00.125Z. Among equal times
    // the higher id comes first.
    query.prepare(QStringLiteral("SELECT step_ms FROM trials WHERE profile_id = ? AND finished_utc >= ?"
                                 " ORDER BY finished_utc DESC, id DESC"));
    query.addBindValue(profile);
    query.addBindValue(sinceUtc);
    if (!query.exec()) {
        fail(QStringLiteral("read"), query.lastError());
        return found;
    }
    while (query.next())
        found.push_back(query.value(0).toLongLong());
    return found;
}

}  // namespace tastoro
