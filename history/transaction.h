// A transaction on a connection, rolled back unless committed: every early
// return of a write leaves the file as it was.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>

namespace tastoro {

class Transaction {
public:
    enum Lock {
        Deferred,   // the write lock is taken by the first write
        Immediate,  // taken at once, so the ids of the rows written follow the largest before
    };
    explicit Transaction(const QSqlDatabase& db, Lock lock = Immediate);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool begun() const { return state_ == Open; }
    // False, with error() telling why, when nothing was committed; the
    // transaction is rolled back then.
    bool commit();
    void rollback();
    // Why the transaction could not begin or commit.
    const QSqlError& error() const { return error_; }

private:
    enum State { NotBegun, Open, Ended };
    QSqlDatabase db_;
    State state_ = NotBegun;
    QSqlError error_;
};

}  // namespace tastoro
