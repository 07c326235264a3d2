/*
 * Opens a SQLite file under a process-wide unique connection name and unregisters it on
 * destruction, keeping the error text of a failed opening for the caller.
 */
#include "read_connection.h"

#include <QSqlError>

#include <atomic>

namespace tastoro {

QString uniqueConnectionName(const QString& purpose)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tastoro-%1-%2").arg(purpose).arg(++counter);
}

// name_ is declared before db_, so it is already set when addDatabase reads it.
ReadConnection::ReadConnection(const QString& path, const QString& options, const QString& purpose)
    : name_(uniqueConnectionName(purpose)), db_(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_))
{
    db_.setDatabaseName(path);
    db_.setConnectOptions(options);
    if (!db_.open())
        error_ = db_.lastError().text();
}

ReadConnection::~ReadConnection()
{
    db_.close();
    // Qt forgets a connection only when no handle to it is left.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

}  // namespace tastoro
