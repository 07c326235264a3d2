// Whether a database file is a history this program may write, told before
// anything in it is changed: a file from a newer Tastoro, or any other
// program's database that happens to carry the name, is left exactly as it is.
#pragma once

class QSqlDatabase;
class QSqlError;

namespace tastoro {

enum class FileKind {
    Ours,     // a history of this or an older layout, or an empty file
    Newer,    // written by a newer Tastoro
    Foreign,  // another program's tables
    Unreadable,
};

// Reads the file's version and its tables only. Unreadable comes with the
// database's error (a file that is not a database, for instance).
FileKind fileKind(QSqlDatabase& db, int ourVersion, QSqlError& error);

}  // namespace tastoro
