// What the main window uses of the history: it hands over each finished
// trial and asks for the history window. Saving waits for the next turn of
// the event loop, after the results are painted, so typing and completion
// never wait for the disk. A trial that cannot be saved stays queued and is
// retried; the user is told once per kind of fault why history is not being
// saved.
#pragma once

#include "history_sink.h"
#include "trial_record.h"
#include "trial_store.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <set>

namespace tastoro {

class HistoryWindow;

class HistoryService : public QObject, public HistorySink {
    Q_OBJECT
public:
    explicit HistoryService(QString folder, TrialStore::Options options = {});
    ~HistoryService() override;

    // Queues the trial, stamped with the current time if it has none, for
    // saving on the next turn of the event loop.
    void record(TrialRecord trial) override;
    // Writes whatever is queued now.
    void saveNow();

    // A window with an owner closes with it and never keeps the program
    // running after the main window has closed.
    void openWindow(QWidget* owner) override { showWindow(owner); }
    void showRhythm(const TrialRecord& trial, QWidget* owner) override;
    // The window, opened if it was not, in front.
    HistoryWindow* showWindow(QWidget* owner = nullptr);
    TrialStore& store() { return store_; }

    // How long a trial waits before another try when the file was busy.
    static constexpr int retryMs = 3000;

signals:
    // A short sentence for the user; sent once per kind of fault.
    void notice(const QString& text);

private:
    void reportStatus();
    void say(const QString& text);

    TrialStore store_;
    QPointer<HistoryWindow> window_;
    QTimer saveTimer_;
    std::set<StoreProblem> told_;
    QString lastNotice_;
    bool toldMovedAside_ = false;
};

}  // namespace tastoro
