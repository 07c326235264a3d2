/*
 * Ties a SQLite transaction to an object's lifetime: the constructor begins it, and one still open
 * at destruction is rolled back.
 */
#include "transaction.h"

#include <QSqlQuery>

namespace tastoro {

Transaction::Transaction(const QSqlDatabase& db, Lock lock) : db_(db)
{
    QSqlQuery query(db_);
    if (query.exec(lock == Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")))
        state_ = Open;
    else
        error_ = query.lastError();
}

Transaction::~Transaction()
{
    rollback();
}

bool Transaction::commit()
{
    if (state_ != Open)
        return false;
    QSqlQuery query(db_);
    if (query.exec(QStringLiteral("COMMIT"))) {
        state_ = Ended;
        return true;
    }
    // A failed COMMIT can leave the transaction open, so it is rolled back here, after its error
    // is saved.
    error_ = query.lastError();
    rollback();
    return false;
}

void Transaction::rollback()
{
    if (state_ != Open)
        return;
    state_ = Ended;
    QSqlQuery query(db_);
    query.exec(QStringLiteral("ROLLBACK"));
}

}  // namespace tastoro
