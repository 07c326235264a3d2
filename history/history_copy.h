// A copy of the history file for another machine, written while the
// program goes on saving: SQLite's VACUUM INTO reads the file in one read
// transaction, so the copy holds every trial committed before it began and
// nothing half-written, whatever the store writes meanwhile. It needs no
// second SQLite binding beside Qt's driver (the backup API would), and the
// copy comes out compact and needs no write-ahead log of its own to be read.
// The copy is written under a temporary name beside the chosen one and
// takes the chosen name only when complete; the live history itself is
// never the destination.
#pragma once

#include <QString>

namespace tastoro {

struct CopyOutcome {
    bool written = false;
    QString detail;  // why not: the database's or the file system's words
};

CopyOutcome copyHistory(const QString& database, const QString& copyPath);

}  // namespace tastoro
