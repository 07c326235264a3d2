// The trial store on a thread of its own, so that no write, read or check
// of the file (fsync, the check of a large file at its first opening, a
// long deletion) ever holds up a window. Jobs run one after another in the
// order given, each with the store; they send their results back through
// queued calls.
#pragma once

#include "trial_store.h"

#include <QThread>

#include <functional>
#include <memory>

namespace tastoro {

class StoreThread {
public:
    using Job = std::function<void(TrialStore&)>;

    StoreThread(QString folder, TrialStore::Options options);
    // Runs the jobs still waiting, then ends the thread.
    ~StoreThread();
    StoreThread(const StoreThread&) = delete;
    StoreThread& operator=(const StoreThread&) = delete;

    void post(Job job);
    // Runs `job` after those waiting and waits for it.
    void runAndWait(Job job);

private:
    QThread thread_;
    std::unique_ptr<QObject> context_;   // lives in the thread; jobs are queued to it
    std::unique_ptr<TrialStore> store_;  // made, used and closed in the thread
};

}  // namespace tastoro
