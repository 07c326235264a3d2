// Every access to the history's file, for the program and its history
// window alike: the trials handed over, the list and a trial's rhythm, the
// export, the figures per key and per pair, the weakest pairs, the days
// practised and deletion.
// The store's own work runs on its thread (store_thread.h); reads on
// connections of their own, an export and the figures run beside the window
// (run_beside.h). Every answer comes back on the main thread, where this
// object lives, so no window ever waits for the disk.
//
// A trial that cannot be saved waits in the store and is retried; the user
// is told once per kind of fault why history is not being saved, and every
// time the trials go to another file, which one.
#pragma once

#include "csv_export_file.h"
#include "history_copy.h"
#include "history_import.h"
#include "kept_trials.h"
#include "key_stats_job.h"
#include "practice_days_job.h"
#include "store_thread.h"
#include "task_progress.h"
#include "trial_history.h"
#include "trial_summary.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace tastoro {

// How a deletion ended: done, or not (cancelled or failed, then with the
// database's words).
struct RemoveOutcome {
    bool deleted = false;
    QString detail;
};

// A kept trial read for its rhythm: with its stored figures, or damaged.
struct LoadedTrial {
    std::optional<TrialRecord> trial;
    bool damaged = false;
};

// Which trials a deletion or an export takes: these, or none for all.
using TrialIds = std::optional<std::vector<qint64>>;
// How the answers to the requests below come back.
using SummariesReply = std::function<void(std::vector<TrialSummary>)>;
using TrialReply = std::function<void(LoadedTrial)>;
using RemoveReply = std::function<void(RemoveOutcome)>;
using ExportReply = std::function<void(ExportOutcome)>;
using KeyStatsReply = std::function<void(std::shared_ptr<const KeyStatsResult>)>;
using PairsReply = std::function<void(std::vector<std::u32string>)>;
using PracticeDaysReply = std::function<void(std::shared_ptr<const PracticeDaysResult>)>;
using ProfileListReply = std::function<void(std::optional<std::vector<Profile>>)>;
using ProfileReply = std::function<void(ProfileResult)>;
using StepsReply = std::function<void(std::vector<std::int64_t>)>;
// Which keyboard profile's trials: one, or none for all.
using ProfileFilter = std::optional<qint64>;
using ImportReply = std::function<void(ImportOutcome)>;
using CopyReply = std::function<void(CopyOutcome)>;

// The profiles an import may go to: those of the file to import, then
// those of this history; `why` when the file cannot be imported.
struct ImportChoices {
    QStringList sourceProfiles;
    QStringList ownProfiles;
    QString why;
};
using ImportChoicesReply = std::function<void(ImportChoices)>;

class HistoryService : public QObject {
    Q_OBJECT
public:
    explicit HistoryService(QString folder, TrialStore::Options options = {});
    ~HistoryService() override;

    // Writes the trial and whatever still waits.
    void record(TrialRecord trial);
    // Writes whatever waits now.
    void saveNow();

    // Trials handed over and not yet written.
    std::size_t waiting() const { return handedOver_ + storeWaiting_; }
    // Whether trials handed over are still on their way to the store.
    bool writing() const { return handedOver_ > 0; }
    // The history's file, and the file written now: another one beside it
    // after some faults.
    QString path() const;
    QString activePath() const { return activePath_.isEmpty() ? path() : activePath_; }

    // Requests. Each `done` runs on the main thread, and only while
    // `context` still exists.
    void readSummaries(QObject* context, SummariesReply done, ProfileFilter profile = std::nullopt);
    void readTrial(QObject* context, qint64 id, TrialReply done);
    void remove(QObject* context, TrialIds ids, std::shared_ptr<TaskProgress> progress, RemoveReply done);
    void exportCsv(QObject* context, TrialIds ids, QString csvPath, std::shared_ptr<TaskProgress> progress,
                   ExportReply done);
    // The figures per key and per pair of a choice of trials; null when the
    // file could not be read.
    void keyStats(QObject* context, KeptTrialsChoice choice, KeyStatsReply done);
    // The weakest pairs of the last 30 days, weakest first, at most `count`.
    void weakestPairs(QObject* context, int count, PairsReply done);
    // Minutes per local day over the whole history, and the streaks, as of
    // now in this computer's time zone; null when the file could not be read.
    void practiceDays(QObject* context, PracticeDaysReply done);
    void weakestPairs(QObject* context, int count, PairsReply done, ProfileFilter profile = std::nullopt);

    // The keyboard profiles, and changes to them; a change is one
    // transaction, after the trials handed over before it.
    void readProfiles(QObject* context, ProfileListReply done);
    void addProfile(QObject* context, QString name, ProfileReply done);
    void renameProfile(QObject* context, qint64 id, QString name, ProfileReply done);
    void deleteProfile(QObject* context, qint64 id, std::optional<qint64> moveTo, ProfileReply done);
    // The timing steps of the profile's trials of the last `days`, newest first.
    void recentSteps(QObject* context, qint64 profile, int days, StepsReply done);

    // Merging another history (history_import.h), on the store's thread:
    // trials handed over meanwhile wait their turn behind it.
    void importChoices(QObject* context, QString sourcePath, ImportChoicesReply done);
    void importFile(QObject* context, QString sourcePath, ImportProfiles into, std::shared_ptr<TaskProgress> progress,
                    ImportReply done);
    // A copy of the history (history_copy.h), beside the window.
    void saveCopy(QObject* context, QString copyPath, CopyReply done);
    // The typist's median clean interval of the last 30 days and its count,
    // on the keyboard of the profile given (none: every profile).
    void typistTempo(QObject* context, std::function<void(TypistTempo)> done, ProfileFilter profile = std::nullopt);

    // How long a trial waits before another try when the file was busy.
    static constexpr int retryMs = 3000;

signals:
    // A short sentence for the user, and on a line of its own, when there
    // are any, the database's words; sent once per kind of fault.
    void notice(const QString& text);
    // Trials just written, in the order written.
    void written(const std::vector<TrialSummary>& trials);
    // The trials now go to another file than the list was read from.
    void fileReplaced();

private:
    // What a job left behind in the store, taken on its thread.
    struct Report {
        StoreStatus status;
        std::vector<FileChange> changes;
        std::size_t waiting = 0;
        QString activePath;
        std::vector<TrialSummary> written;
        std::size_t handedOver = 0;  // trials this job was given to write
        bool listRead = false;       // the job read the whole list
    };
    static Report reportOf(TrialStore& store);
    void apply(Report report);
    QString changeText(const FileChange& change) const;
    template <typename Result>
    void reply(QPointer<QObject> context, Report report, Result result, std::function<void(Result)> done);

    std::unique_ptr<StoreThread> thread_;
    QString folder_;
    QTimer retryTimer_;
    std::set<StoreProblem> told_;
    QString activePath_;
    std::size_t handedOver_ = 0;
    std::size_t storeWaiting_ = 0;
};

}  // namespace tastoro
