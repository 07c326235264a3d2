// The history file's tables and the steps that bring an older file up to
// date; PRAGMA user_version holds the file's version.
//
//   1: the trials with their raw data only.
//   2: adds each trial's figures as numbers, recomputed from the raw data,
//      so the list can be sorted and the progress chart drawn without
//      replaying every trial.
//   3: adds each trial's keystroke journal (journal_text.h), which trials
//      kept before it do not have (NULL), and the keyboard's timing step
//      read from its intervals (timing_step.h).
#pragma once

#include <QVariant>

#include <cmath>

class QSqlDatabase;
class QSqlError;

namespace tastoro {

// A figure as the file keeps it: NULL where it could not be computed.
inline QVariant sqlNumber(double value)
{
    return std::isnan(value) ? QVariant() : QVariant(value);
}

// Creates the tables of a new file or migrates an older one, in one
// transaction. False when the file is newer than this program or the
// database fails; `error` then tells why.
bool prepareSchema(QSqlDatabase& db, int targetVersion, QSqlError& error);

// The layouts of versions 1 to 3, for tests of the migration.
bool createVersion1(QSqlDatabase& db, QSqlError& error);
bool createVersion2(QSqlDatabase& db, QSqlError& error);
bool createVersion3(QSqlDatabase& db, QSqlError& error);

}  // namespace tastoro
