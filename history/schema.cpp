/*
 * Brings a history file from the version it carries to the one asked for. prepareSchema compares
 * the two, begins a transaction and reads the version again; migrate then applies the missing
 * steps in order, adding columns before filling them and writing the new version last. All of this
 * shares one transaction, so a failure leaves the file at its old layout. The createVersion
 * functions build older layouts from the same statements, each on top of the one before, and begin
 * no transaction themselves.
 */
#include "schema.h"

#include "intervals_text.h"
#include "replay.h"
#include "timing_step.h"
#include "transaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace tastoro {

namespace {

const char* const Version1Table = "CREATE TABLE IF NOT EXISTS trials ("
                                  " id INTEGER PRIMARY KEY,"
                                  " finished_utc TEXT NOT NULL,"
                                  " line TEXT NOT NULL,"
                                  " intervals_ms TEXT NOT NULL,"
                                  " ended_by INTEGER NOT NULL DEFAULT 0)";
const char* const FinishedIndex = "CREATE INDEX IF NOT EXISTS trials_by_finish ON trials (finished_utc)";
// One statement per column, as SQLite's ALTER TABLE adds a single column at a time. The columns
// allow NULL, which is what existing rows hold until fillFigures reaches them.
const char* const Version2Columns[] = {
    "ALTER TABLE trials ADD COLUMN length INTEGER",       "ALTER TABLE trials ADD COLUMN speed_cpm REAL",
    "ALTER TABLE trials ADD COLUMN mean_interval_s REAL", "ALTER TABLE trials ADD COLUMN mean_deviation_s REAL",
    "ALTER TABLE trials ADD COLUMN arrhythmia_pct REAL",
};
const char* const Version3Columns[] = {
    "ALTER TABLE trials ADD COLUMN journal TEXT",
    "ALTER TABLE trials ADD COLUMN step_ms INTEGER",
};
// Keyboard profiles; every trial kept before them belongs to the first one.
const char* const Version4Changes[] = {
    "CREATE TABLE IF NOT EXISTS profiles (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)",
    "INSERT OR IGNORE INTO profiles (id, name) VALUES (1, 'основной')",
    "ALTER TABLE trials ADD COLUMN profile_id INTEGER NOT NULL DEFAULT 1",
    "ALTER TABLE trials ADD COLUMN beat_ms INTEGER",
    "ALTER TABLE trials ADD COLUMN line_source TEXT",
    "CREATE INDEX IF NOT EXISTS trials_by_profile ON trials (profile_id, finished_utc)",
};

// Decodes the statement as UTF-8 because one of them holds a Cyrillic profile name. error is
// written only on failure.
bool run(QSqlQuery& query, const char* sql, QSqlError& error)
{
    if (query.exec(QString::fromUtf8(sql)))
        return true;
    error = query.lastError();
    return false;
}

// Returns -1 on failure, distinct from the 0 that SQLite reports for a file whose version was
// never set.
int userVersion(QSqlDatabase& db, QSqlError& error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        error = query.lastError();
        return -1;
    }
    return query.value(0).toInt();
}

// Fills the figures of every trial from its raw data.
bool fillFigures(QSqlDatabase& db, QSqlError& error)
{
    QSqlQuery select(db);
    select.setForwardOnly(true);
    if (!select.exec(QStringLiteral("SELECT id, line, intervals_ms FROM trials"))) {
        error = select.lastError();
        return false;
    }
    // A second query object, because the SELECT is still being stepped through while rows are
    // updated.
    QSqlQuery update(db);
    update.prepare(
        QStringLiteral("UPDATE trials SET length = ?, speed_cpm = ?, mean_interval_s = ?, mean_deviation_s = ?,"
                       " arrhythmia_pct = ? WHERE id = ?"));
    while (select.next()) {
        // One element per code point: a character that takes two UTF-16 units in the QString
        // counts once.
        const QList<uint> line = select.value(1).toString().toUcs4();
        const auto intervals = parseIntervals(select.value(2).toString().toStdString());
        // Stays empty when the intervals cannot be parsed. The row then gets a NULL length and the
        // migration goes on with the next one.
        std::optional<TrialFigures> figures;
        if (intervals)
            figures = replayFigures(std::u32string(line.begin(), line.end()), *intervals);
        const TrialFigures f = figures.value_or(TrialFigures{});
        // Values are bound by position, so their order must match the question marks of the
        // UPDATE, with the id last.
        update.addBindValue(figures ? QVariant(f.length) : QVariant());
        update.addBindValue(sqlNumber(f.speedCpm));
        update.addBindValue(sqlNumber(f.meanIntervalS));
        update.addBindValue(sqlNumber(f.meanDeviationS));
        update.addBindValue(sqlNumber(f.arrhythmiaPct));
        update.addBindValue(select.value(0));
        if (!update.exec()) {
            error = update.lastError();
            return false;
        }
    }
    return true;
}

// Fills the keyboard's timing step of every trial from its intervals.
bool fillSteps(QSqlDatabase& db, QSqlError& error)
{
    QSqlQuery select(db);
    select.setForwardOnly(true);
    if (!select.exec(QStringLiteral("SELECT id, intervals_ms FROM trials"))) {
        error = select.lastError();
        return false;
    }
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE trials SET step_ms = ? WHERE id = ?"));
    while (select.next()) {
        const auto intervals = parseIntervals(select.value(1).toString().toStdString());
        // Unreadable intervals give a NULL step instead of stopping the migration.
        update.addBindValue(intervals ? QVariant(static_cast<qint64>(timingStepMs(*intervals))) : QVariant());
        update.addBindValue(select.value(0));
        if (!update.exec()) {
            error = update.lastError();
            return false;
        }
    }
    return true;
}

// From 2 to 4, for example, this skips the tables and the figures, adds the version 3 columns,
// fills the steps, applies the version 4 changes and sets user_version to 4. The version 2 step
// does not look at to, so to must be at least 2.
bool migrate(QSqlDatabase& db, int from, int to, QSqlError& error)
{
    QSqlQuery query(db);
    // A new file is created at the latest layout at once; an older one is
    // brought up step by step.
    if (from == 0 && (!run(query, Version1Table, error) || !run(query, FinishedIndex, error)))
        return false;
    if (from <= 1) {
        for (const char* column : Version2Columns)
            if (!run(query, column, error))
                return false;
        // Only a version 1 file has trials that lack figures; from 0 there is nothing to compute.
        if (from == 1 && !fillFigures(db, error))
            return false;
    }
    if (from <= 2 && to >= 3) {
        for (const char* column : Version3Columns)
            if (!run(query, column, error))
                return false;
        if (from > 0 && !fillSteps(db, error))
            return false;
    }
    if (from <= 3 && to >= 4) {
        for (const char* change : Version4Changes)
            if (!run(query, change, error))
                return false;
    }
    return query.exec(QStringLiteral("PRAGMA user_version = %1").arg(to)) || (error = query.lastError(), false);
}

}  // namespace

bool prepareSchema(QSqlDatabase& db, int targetVersion, QSqlError& error)
{
    // A first look without a transaction, so a file already at the target version is not locked
    // for nothing.
    const int seen = userVersion(db, error);
    if (seen < 0)
        return false;
    if (seen == targetVersion)
        return true;
    Transaction transaction(db);
    if (!transaction.begun()) {
        error = transaction.error();
        return false;
    }
    // Another program may have prepared the file while this one waited.
    const int version = userVersion(db, error);
    // When the second reading already equals the target, neither branch below runs and an empty
    // transaction is committed.
    bool ok = version >= 0;
    if (ok && version > targetVersion) {
        error = QSqlError(QStringLiteral("The history file was written by a newer Tastoro"),
                          QStringLiteral("schema version %1").arg(version), QSqlError::StatementError);
        ok = false;
    } else if (ok && version < targetVersion) {
        ok = migrate(db, version, targetVersion, error);
    }
    // If ok is false, commit is not reached and the destructor of transaction rolls the changes
    // back.
    if (ok && !transaction.commit()) {
        error = transaction.error();
        ok = false;
    }
    return ok;
}

bool createVersion1(QSqlDatabase& db, QSqlError& error)
{
    QSqlQuery query(db);
    return run(query, Version1Table, error) && run(query, FinishedIndex, error)
           && run(query, "PRAGMA user_version = 1", error);
}

// Adds the columns without filling them, since this function keeps no trials.
bool createVersion2(QSqlDatabase& db, QSqlError& error)
{
    QSqlQuery query(db);
    if (!createVersion1(db, error))
        return false;
    for (const char* column : Version2Columns)
        if (!run(query, column, error))
            return false;
    return run(query, "PRAGMA user_version = 2", error);
}

// user_version passes through 1 and 2 on the way to 3, as each layout sets its own number.
bool createVersion3(QSqlDatabase& db, QSqlError& error)
{
    QSqlQuery query(db);
    if (!createVersion2(db, error))
        return false;
    for (const char* column : Version3Columns)
        if (!run(query, column, error))
            return false;
    return run(query, "PRAGMA user_version = 3", error);
}

}  // namespace tastoro
