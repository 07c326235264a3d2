// The history the main window uses: it hands over each finished trial once
// the results are painted, and asks for the history window. A trial that
// cannot be saved waits in the store and is retried; the user is told once
// per kind of fault why history is not being saved.
#pragma once

#include "trial_history.h"
#include "trial_store.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <set>

namespace tastoro {

class HistoryWindow;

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
    TrialStore& store() { return store_; }

    // How long a trial waits before another try when the file was busy.
    static constexpr int retryMs = 3000;

signals:
    // A short sentence for the user; sent once per kind of fault.
    void notice(const QString& text);
    // A practice button of the history window: a PracticeKind.
    void practiceRequested(int kind);

private:
    void reportStatus();
    void say(const QString& text);

    TrialStore store_;
    QPointer<HistoryWindow> window_;
    QTimer retryTimer_;
    std::set<StoreProblem> told_;
    QString lastNotice_;
    bool toldMovedAside_ = false;
};

}  // namespace tastoro
