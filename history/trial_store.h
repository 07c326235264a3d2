// The trial history: a SQLite file in the user's data folder, through Qt SQL.
//
// Nothing is opened until the first save or read, so start-up never pays for
// it. Each save is one transaction in WAL mode; a second running program can
// save to the same file. When a save fails (a folder that cannot be written,
// a full disk, a file locked for too long) the trial waits in memory and is
// written with the next save or retry, so nothing typed is lost while the
// program runs. A file that is not a database, or is damaged, is moved aside
// under a new name, never deleted, and a new history starts. A file this
// program must not change (written by a newer Tastoro, or another program's
// database) is left as it is, and the trials go to a new file beside it.
// Before each use the store checks that the file it has open is still the
// one at its path: a data folder deleted while the program runs is made
// again, with a new file, instead of writing into a file nobody can reach.
//
// A store belongs to one thread: its connection is made and used there.
#pragma once

#include "profiles_table.h"
#include "trial_summary.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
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

// The store changed the file it writes to, and why.
struct FileChange {
    enum Kind {
        MovedAside,      // damaged: `file` is where it was moved, `now` the new one
        Newer,           // `file` is from a newer Tastoro; `now` is beside it
        Foreign,         // `file` holds another program's tables; `now` is beside it
        FileVanished,    // `file` was moved or deleted while open; `now` is new
        FolderVanished,  // the folder `file` was deleted while open; made again
        SavedAside,      // trials that could not be written went to `now`
    };
    Kind kind;
    QString file;
    QString now;
};

class TrialStore {
public:
    struct Options {
        int busyTimeoutMs = 1000;
        // Runs on the connection right after it opens (tests limit its size).
        std::function<void(QSqlDatabase&)> afterOpen;
    };
    // Told how far a long deletion is; returning false cancels it, and then
    // nothing is deleted.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    static constexpr int schemaVersion = 4;
    static QString fileName() { return QStringLiteral("history.sqlite"); }

    explicit TrialStore(QString folder);
    TrialStore(QString folder, Options options);
    ~TrialStore();
    TrialStore(const TrialStore&) = delete;
    TrialStore& operator=(const TrialStore&) = delete;

    QString path() const;
    // The file written now: path(), unless that file could not be used.
    QString activePath() const { return activePath_.isEmpty() ? path() : activePath_; }

    // Adds the trial to those waiting and writes all of them; false (with
    // status() telling why) when they still wait.
    bool save(TrialRecord record);
    // Adds the trial to those waiting without writing.
    void enqueue(TrialRecord record) { waiting_.push_back(std::move(record)); }
    bool retry();
    std::size_t waiting() const { return waiting_.size(); }
    // The trials the last successful write stored, with their ids, once.
    std::vector<TrialRecord> takeWritten() { return std::exchange(written_, {}); }
    // The last resort for trials that cannot be written where they should
    // (at exit): a new file beside the history, or in `fallbackFolder` when
    // the history's folder cannot be written either.
    bool saveAside(const QString& fallbackFolder);

    // Newest first: of one keyboard profile, or of all.
    std::vector<TrialSummary> summaries(std::optional<qint64> profile = std::nullopt);
    std::optional<TrialSummary> summary(qint64 id);
    std::optional<TrialRecord> load(qint64 id);
    bool remove(const std::vector<qint64>& ids, const Progress& progress = {});
    bool removeAll(const Progress& progress = {});

    // The keyboard profiles (profiles_table.h), on the store's connection.
    std::optional<std::vector<Profile>> profiles();
    ProfileResult addProfile(const QString& name);
    ProfileResult renameProfile(qint64 id, const QString& name);
    ProfileResult deleteProfile(qint64 id, std::optional<qint64> moveTo);
    // The timing steps of the profile's trials finished since then (ISO
    // 8601), the newest first.
    std::vector<std::int64_t> steps(qint64 profile, const QString& sinceUtc);

    const StoreStatus& status() const { return status_; }
    // Where a damaged file was moved, when one was; empty otherwise.
    QString movedAside() const { return movedAside_; }
    // The changes of file since the last call, oldest first.
    std::vector<FileChange> takeChanges() { return std::exchange(changes_, {}); }

    QSqlDatabase database() const;
    // Opens the file when it is not open yet, for work on database() (an
    // import); false, with status() telling why, when it cannot be.
    bool ready() { return open(); }

private:
    bool open();
    bool openFile();
    void close();
    bool stillAtPath() const;
    QSqlError writeWaiting();
    bool fail(const QString& what, const QSqlError& error);
    bool moveAside();
    QString newFileBeside(const QString& folder, const QString& kind) const;
    bool useFileBeside(FileChange::Kind why);

    QString folder_;
    Options options_;
    QString connection_;
    bool open_ = false;
    QString activePath_;
    std::optional<std::pair<quint64, quint64>> openedFile_;  // device and inode
    std::vector<TrialRecord> waiting_;
    std::vector<TrialRecord> written_;
    StoreStatus status_;
    QString movedAside_;
    std::vector<FileChange> changes_;
};

}  // namespace tastoro
