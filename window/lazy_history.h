// The program's trial history, loaded on first use: the history module
// (Qt SQL, Qt Charts, the history window) is loaded when the first finished
// trial is handed over, after its results are on screen, or at the first
// Ctrl+H, never during start-up. A missing module, or one built against
// another version of the history's interface, is refused with a note.
#pragma once

#include "trial_history.h"

#include <QObject>

#include <memory>

namespace tastoro {

class LazyHistory : public QObject, public TrialHistory, private TrialHistoryListener {
    Q_OBJECT
public:
    LazyHistory(QString folder, QString modulePath);
    ~LazyHistory() override;

    // Where the program's module lies, relative to the program.
    static QString defaultModulePath();

    void record(TrialRecord trial) override;
    void openWindow(QWidget* owner) override;
    void showRhythm(const TrialRecord& trial, QWidget* owner) override;
    // No history: no pairs, answered at once.
    void weakestPairs(int count, QObject* context, PairsReply done) override;
    void typistTempo(QObject* context, TempoReply done) override;
    void setCoachOn(bool on) override;
    // Told the module's notes, and the one that says it could not be loaded.
    void setListener(TrialHistoryListener* listener) override { listener_ = listener; }

private:
    TrialHistory* load();
    // The module's history tells this object, which passes it on.
    void notice(const QString& text) override;
    void practiceRequested(PracticeKind kind) override;
    void coachSwitchRequested(bool on) override;

    QString folder_;
    QString modulePath_;
    std::unique_ptr<TrialHistory> history_;
    bool failed_ = false;
    bool coachOn_ = false;
    TrialHistoryListener* listener_ = nullptr;
};

}  // namespace tastoro
