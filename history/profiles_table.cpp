#include "profiles_table.h"

#include "transaction.h"

#include <QSqlQuery>
#include <QVariant>

namespace tastoro {

namespace {

ProfileResult failed(const QSqlQuery& query)
{
    return {ProfileOutcome::Failed, 0, query.lastError()};
}

// The id of the profile called `name`, 0 when none is; nothing when the
// database failed.
std::optional<qint64> idNamed(const QSqlDatabase& db, const QString& name, QSqlError& error)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT id FROM profiles WHERE name = ?"));
    query.addBindValue(name);
    if (!query.exec()) {
        error = query.lastError();
        return std::nullopt;
    }
    return query.next() ? query.value(0).toLongLong() : 0;
}

std::optional<bool> exists(const QSqlDatabase& db, qint64 id, QSqlError& error)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM profiles WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        error = query.lastError();
        return std::nullopt;
    }
    return query.next();
}

}  // namespace

QString profileName(const QString& typed)
{
    return typed.trimmed();
}

std::optional<std::vector<Profile>> listProfiles(const QSqlDatabase& db, QSqlError& error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Counted through the index by profile, not by reading the trials.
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

ProfileResult addProfile(const QSqlDatabase& db, const QString& typed)
{
    const QString name = profileName(typed);
    if (name.isEmpty())
        return {ProfileOutcome::EmptyName, 0, {}};
    QSqlError error;
    const std::optional<qint64> taken = idNamed(db, name, error);
    if (!taken)
        return {ProfileOutcome::Failed, 0, error};
    if (*taken != 0)
        return {ProfileOutcome::NameTaken, *taken, {}};
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO profiles (name) VALUES (?)"));
    query.addBindValue(name);
    if (!query.exec())
        return failed(query);
    return {ProfileOutcome::Done, query.lastInsertId().toLongLong(), {}};
}

ProfileResult findOrCreateProfile(const QSqlDatabase& db, const QString& typed)
{
    ProfileResult result = addProfile(db, typed);
    if (result.outcome == ProfileOutcome::NameTaken)
        result.outcome = ProfileOutcome::Done;
    return result;
}

ProfileResult renameProfile(const QSqlDatabase& db, qint64 id, const QString& typed)
{
    const QString name = profileName(typed);
    if (name.isEmpty())
        return {ProfileOutcome::EmptyName, id, {}};
    QSqlError error;
    const std::optional<qint64> taken = idNamed(db, name, error);
    if (!taken)
        return {ProfileOutcome::Failed, id, error};
    if (*taken == id)
        return {ProfileOutcome::Done, id, {}};
    if (*taken != 0)
        return {ProfileOutcome::NameTaken, id, {}};
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE profiles SET name = ? WHERE id = ?"));
    query.addBindValue(name);
    query.addBindValue(id);
    if (!query.exec())
        return failed(query);
    return {query.numRowsAffected() > 0 ? ProfileOutcome::Done : ProfileOutcome::NotFound, id, {}};
}

ProfileResult deleteProfile(const QSqlDatabase& db, qint64 id, std::optional<qint64> moveTo)
{
    Transaction transaction(db);
    if (!transaction.begun())
        return {ProfileOutcome::Failed, id, transaction.error()};
    QSqlError error;
    const std::optional<bool> found = exists(db, id, error);
    if (!found)
        return {ProfileOutcome::Failed, id, error};
    if (!*found)
        return {ProfileOutcome::NotFound, id, {}};
    if (moveTo) {
        const std::optional<bool> target = exists(db, *moveTo, error);
        if (!target)
            return {ProfileOutcome::Failed, id, error};
        if (!*target || *moveTo == id)
            return {ProfileOutcome::NotFound, id, {}};
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM profiles")) || !query.next())
        return failed(query);
    if (query.value(0).toLongLong() <= 1)
        return {ProfileOutcome::LastProfile, id, {}};
    query.finish();
    if (moveTo) {
        query.prepare(QStringLiteral("UPDATE trials SET profile_id = ? WHERE profile_id = ?"));
        query.addBindValue(*moveTo);
    } else {
        query.prepare(QStringLiteral("DELETE FROM trials WHERE profile_id = ?"));
    }
    query.addBindValue(id);
    if (!query.exec())
        return failed(query);
    query.prepare(QStringLiteral("DELETE FROM profiles WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec())
        return failed(query);
    if (!transaction.commit())
        return {ProfileOutcome::Failed, id, transaction.error()};
    return {ProfileOutcome::Done, id, {}};
}

}  // namespace tastoro
