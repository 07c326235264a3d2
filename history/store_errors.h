// SQLite's primary result codes, as Qt's driver reports them, for the
// store's files.
#pragma once

#include <QSqlError>

namespace tastoro::store_errors {

enum SqliteCode { Busy = 5, Locked = 6, ReadOnly = 8, Corrupt = 11, Full = 13, CantOpen = 14, NotADatabase = 26 };

inline int primaryCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xFF : 0;
}

inline bool isDamage(const QSqlError& error)
{
    const int code = primaryCode(error);
    return code == Corrupt || code == NotADatabase;
}

}  // namespace tastoro::store_errors
