/*
 * Tells, by reading alone, whether an SQLite file has the layout of a trial history. fileKind()
 * asks for the version, then the table names, then the columns of `trials`, and returns at the
 * first answer that settles it. The version has to come first: a newer layout may have other
 * columns and must not be taken for another program's file.
 */
#include "file_kind.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace tastoro {

namespace {

// The columns each layout reads; later layouts only add to them.
const char* const Version1Columns[] = {"id", "finished_utc", "line", "intervals_ms", "ended_by"};
const char* const Version2Columns[] = {"length", "speed_cpm", "mean_interval_s", "mean_deviation_s", "arrhythmia_pct"};

bool read(QSqlQuery& query, const QString& sql, QSqlError& error)
{
    query.setForwardOnly(true);
    if (query.exec(sql))
        return true;
    error = query.lastError();
    return false;
}

}  // namespace

FileKind fileKind(QSqlDatabase& db, int ourVersion, QSqlError& error)
{
    QSqlQuery query(db);
    if (!read(query, QStringLiteral("PRAGMA user_version"), error) || !query.next()) {
        // read() has already set the error when the statement failed; when it ran but gave no row,
        // the query is asked instead.
        if (!error.isValid())
            error = query.lastError();
        return FileKind::Unreadable;
    }
    const int version = query.value(0).toInt();
    if (version > ourVersion)
        return FileKind::Newer;

    // The underscore is escaped because LIKE takes it for any one character. SQLite's own tables,
    // such as sqlite_sequence, are left out so that they do not count as another program's.
    if (!read(query,
              QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"
                             " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
              error))
        return FileKind::Unreadable;
    QStringList tables;
    while (query.next())
        tables << query.value(0).toString();
    // A new history is given its version in the transaction that creates its
    // table: a file without a version holds no tables of ours.
    if (version == 0)
        return tables.isEmpty() ? FileKind::Ours : FileKind::Foreign;
    if (!tables.contains(QLatin1String("trials")))
        return FileKind::Foreign;

    if (!read(query, QStringLiteral("PRAGMA table_info(trials)"), error))
        return FileKind::Unreadable;
    QSet<QString> columns;
    while (query.next())
        columns.insert(query.value(1).toString());
    for (const char* column : Version1Columns)
        if (!columns.contains(QLatin1String(column)))
            return FileKind::Foreign;
    // A version 1 file passes with the five older columns, a later one needs all ten. Further
    // columns do no harm.
    if (version >= 2)
        for (const char* column : Version2Columns)
            if (!columns.contains(QLatin1String(column)))
                return FileKind::Foreign;
    return FileKind::Ours;
}

}  // namespace tastoro
