// The history the main window uses: it hands over each finished trial once
// the results are painted, and asks for the history window. Everything that
// touches the file runs on the store's own thread (store_thread.h); results
// come back to this object on the window's thread, so neither window ever
// waits for the disk. A trial that cannot be saved waits in the store and is
// retried; the user is told once per kind of fault why history is not being
// saved, and every time the trials go to another file, which one.
#pragma once

#include "store_thread.h"
#include "task_progress.h"
#include "trial_history.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <set>

namespace tastoro {

class HistoryWindow;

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

class HistoryService : public QObject, public TrialHistory {
    Q_OBJECT
public:
    explicit HistoryService(QString folder, TrialStore::Options options = {});
    ~HistoryService() override;

    // Writes the trial and whatever still waits.
    void record(TrialRecord trial) override;
    // Writes whatever waits now.
    void saveNow();

    // A window with an owner closes with it and never keeps the program
    // running after the main window has closed.
    void openWindow(QWidget* owner) override { showWindow(owner); }
    void showRhythm(const TrialRecord& trial, QWidget* owner) override;
    // Read here and now: asked for once per practice line, off the typing.
    std::vector<std::u32string> weakestPairs(int count) override;
    // The window, opened if it was not, in front.
    HistoryWindow* showWindow(QWidget* owner = nullptr);
    QObject* object() override { return this; }

    // Trials handed over and not yet written.
    std::size_t waiting() const { return handedOver_ + storeWaiting_; }
    // Whether trials handed over are still on their way to the store.
    bool writing() const { return handedOver_ > 0; }
    // The history's file, and the file written now: another one beside it
    // after some faults.
    QString path() const;
    QString activePath() const { return activePath_.isEmpty() ? path() : activePath_; }
    QString lastNotice() const { return lastNotice_; }

    // The window's requests. Each `done` runs on this thread, and only
    // while `context` still exists.
    void readSummaries(QObject* context, std::function<void(std::vector<TrialSummary>)> done);
    void readTrial(QObject* context, qint64 id, std::function<void(LoadedTrial)> done);
    // Deletes the trials with `ids`, or all of them.
    void remove(QObject* context, std::optional<std::vector<qint64>> ids, std::shared_ptr<TaskProgress> progress,
                std::function<void(RemoveOutcome)> done);

    // How long a trial waits before another try when the file was busy.
    static constexpr int retryMs = 3000;

signals:
    // A short sentence for the user, and on a line of its own, when there
    // are any, the database's words; sent once per kind of fault.
    void notice(const QString& text);
    // A practice button of the history window: a PracticeKind.
    void practiceRequested(int kind);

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
    void say(const QString& text);
    QString changeText(const FileChange& change) const;
    template <typename Result>
    void reply(QPointer<QObject> context, Report report, Result result, std::function<void(Result)> done);

    std::unique_ptr<StoreThread> thread_;
    QString folder_;
    QPointer<HistoryWindow> window_;
    QTimer retryTimer_;
    std::set<StoreProblem> told_;
    QString lastNotice_;
    QString activePath_;
    std::size_t handedOver_ = 0;
    std::size_t storeWaiting_ = 0;
};

}  // namespace tastoro
