// Helpers of the history's tests: trials to keep, and SQL run on a history
// file through a connection of the test's own.
#pragma once

#include "schema.h"
#include "trial_history.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace tastoro::testing {

inline TrialRecord trialOf(const std::u32string& line, std::vector<std::int64_t> intervals,
                           const char* finished = "2026-12-16T06:20:00.125Z")
{
    TrialRecord r;
    r.finishedUtc = finished;
    r.line = line;
    r.intervalsMs = std::move(intervals);
    return r;
}

// Runs each statement on the file; false at the first that fails.
inline bool execOn(const QString& path, const QStringList& statements)
{
    const QString name = QStringLiteral("exec-%1").arg(QRandomGenerator::global()->generate());
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        for (const QString& sql : statements) {
            QSqlQuery query(db);
            if (!ok || !query.exec(sql)) {
                ok = false;
                break;
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// A history file as an earlier version of the program wrote it (schema 1, 2
// or 3), holding what `inserts` put in; the empty text, or what failed.
inline QString makeEarlierHistory(const QString& path, int version, const QStringList& inserts)
{
    const QString name = QStringLiteral("earlier-%1").arg(QRandomGenerator::global()->generate());
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlError error;
        const bool made = db.open()
                          && (version == 1   ? createVersion1(db, error)
                              : version == 2 ? createVersion2(db, error)
                                             : createVersion3(db, error));
        if (!made)
            failure = QStringLiteral("schema %1: %2").arg(version).arg(error.text() + db.lastError().text());
        for (const QString& sql : inserts) {
            QSqlQuery query(db);
            if (failure.isEmpty() && !query.exec(sql))
                failure = sql + QStringLiteral(": ") + query.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return failure;
}

inline QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace tastoro::testing
