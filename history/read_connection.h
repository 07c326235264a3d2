// Connections of the store's own: the one name generator for every
// connection this program opens (Qt keeps connections in one table per
// process, by name), and a private connection to a history file for work
// beside the window, closed and forgotten when it goes out of scope.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace tastoro {

// A connection name no other connection of this process has; `purpose`
// tells them apart in a debugger.
QString uniqueConnectionName(const QString& purpose);

class ReadConnection {
public:
    // `options` are the driver's connect options
    // (e.g. "QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000").
    ReadConnection(const QString& path, const QString& options, const QString& purpose);
    ~ReadConnection();
    ReadConnection(const ReadConnection&) = delete;
    ReadConnection& operator=(const ReadConnection&) = delete;

    bool isOpen() const { return db_.isOpen(); }
    QSqlDatabase& database() { return db_; }
    // The driver's words when the file could not be opened.
    QString errorText() const { return error_; }

private:
    QString name_;
    QSqlDatabase db_;
    QString error_;
};

}  // namespace tastoro
