/*
 * Lists the profiles with their trial counts, and finds a profile by name or adds it. The lookup
 * and the insert both use the name as trimmed by profileName, so " home " finds a profile kept as
 * "home".
 */
#include "profiles_table.h"

#include <QSqlQuery>
#include <QVariant>

namespace tastoro {

QString profileName(const QString& typed)
{
    return typed.trimmed();
}

std::optional<std::vector<Profile>> listProfiles(const QSqlDatabase& db, QSqlError& error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The count is a subquery, so a profile without trials is still listed, with 0.
    if (!query.exec(QStringLiteral("SELECT p.id, p.name, (SELECT count(*) FROM trials t WHERE t.profile_id = p.id)"
                                   " FROM profiles p ORDER BY p.id"))) {
        error = query.lastError();
        return std::nullopt;
    }
    std::vector<Profile> profiles;
    while (query.next())
        profiles.push_back({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toLongLong()});
    return profiles;
}

ProfileResult findOrCreateProfile(const QSqlDatabase& db, const QString& name)
{
    ProfileResult result;
    const QString kept = profileName(name);
    if (kept.isEmpty()) {
        result.outcome = ProfileOutcome::EmptyName;
        return result;
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT id FROM profiles WHERE name = ?"));
    query.addBindValue(kept);
    if (query.exec() && query.next()) {
        result.outcome = ProfileOutcome::Done;
        result.id = query.value(0).toLongLong();
        return result;
    }
    // No row and no error means the name is free. A valid error means the lookup itself failed, so
    // nothing is inserted and the outcome stays Failed.
    if (query.lastError().isValid()) {
        result.error = query.lastError();
        return result;
    }
    // Ends the SELECT before the same query object is prepared again.
    query.finish();
    query.prepare(QStringLiteral("INSERT INTO profiles (name) VALUES (?)"));
    query.addBindValue(kept);
    if (!query.exec()) {
        result.error = query.lastError();
        return result;
    }
    result.outcome = ProfileOutcome::Done;
    result.id = query.lastInsertId().toLongLong();
    return result;
}

}  // namespace tastoro
