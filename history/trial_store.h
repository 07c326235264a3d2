// The trial history: a SQLite file in the user's data folder, through Qt SQL.
//
// Nothing is opened until the first save or read, so start-up never pays for
// it. Each save is one transaction in WAL mode; a second running program can
// save to the same file. When a save fails (a folder that cannot be written,
// a full disk, a file locked for too long) the trial waits in memory and is
// written with the next save or retry, so nothing typed is lost while the
// program runs. A file that is not a database, or is damaged, is moved aside
// under a new name, never deleted, and a new history starts.
#pragma once

#include "trial_summary.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tastoro {

enum class StoreProblem {
    None,
    FolderNotWritable,
    DiskFull,
    Busy,   // another program held the file longer than the busy timeout
    Other,  // any other failure of the database
};

struct StoreStatus {
    StoreProblem problem = StoreProblem::None;
    QString detail;  // the database's or the file system's own words
};

class TrialStore {
public:
    struct Options {
        int busyTimeoutMs = 1000;
        // Runs on the connection right after it opens (tests limit its size).
        std::function<void(QSqlDatabase&)> afterOpen;
    };

    static constexpr int schemaVersion = 3;
    static QString fileName() { return QStringLiteral("history.sqlite"); }

    explicit TrialStore(QString folder);
    TrialStore(QString folder, Options options);
    ~TrialStore();
    TrialStore(const TrialStore&) = delete;
    TrialStore& operator=(const TrialStore&) = delete;

    QString path() const;

    // Adds the trial to those waiting and writes all of them; false (with
    // status() telling why) when they still wait.
    bool save(TrialRecord record);
    // Adds the trial to those waiting without writing.
    void enqueue(TrialRecord record) { waiting_.push_back(std::move(record)); }
    bool retry();
    std::size_t waiting() const { return waiting_.size(); }

    // Newest first.
    std::vector<TrialSummary> summaries();
    std::optional<TrialRecord> load(qint64 id);
    bool remove(const std::vector<qint64>& ids);
    bool removeAll();

    const StoreStatus& status() const { return status_; }
    // Where a damaged file was moved, when one was; empty otherwise.
    QString movedAside() const { return movedAside_; }

    QSqlDatabase database() const;

private:
    bool open();
    bool openFile();
    void close();
    QSqlError writeWaiting();
    bool fail(const QString& what, const QSqlError& error);
    bool moveAside();

    QString folder_;
    Options options_;
    QString connection_;
    bool open_ = false;
    std::vector<TrialRecord> waiting_;
    StoreStatus status_;
    QString movedAside_;
};

}  // namespace tastoro
