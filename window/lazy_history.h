// The program's trial history, loaded on first use: the history module
// (Qt SQL, Qt Charts, the history window) is loaded when the first finished
// trial is handed over, after its results are on screen, or at the first
// Ctrl+H, never during start-up. A missing module, or one built against
// another version of the history's interface, is refused with a note.
#pragma once

#include "trial_history.h"

#include <QObject>

#include <memory>
#include <optional>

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
    // Kept without loading the module, and handed to it when it loads.
    void setCurrentProfile(std::int64_t id) override;
    // These load the module; without it there are no profiles and nothing
    // changes (Failed).
    void profiles(QObject* context, ProfilesReply done) override;
    void addProfile(const QString& name, QObject* context, ProfileEditReply done) override;
    void renameProfile(std::int64_t id, const QString& name, QObject* context, ProfileEditReply done) override;
    void deleteProfile(std::int64_t id, std::optional<std::int64_t> moveTo, QObject* context,
                       ProfileEditReply done) override;
    void recentSteps(std::int64_t profile, int days, QObject* context, StepsReply done) override;
    // Whether the module is loaded (tests: start-up never loads it).
    bool loaded() const { return history_ != nullptr; }
    void typistTempo(QObject* context, TempoReply done) override;
    void setCoachOn(bool on) override;
    // Told the module's notes, and the one that says it could not be loaded.
    void setListener(TrialHistoryListener* listener) override { listener_ = listener; }

private:
    TrialHistory* load();
    // The module's history tells this object, which passes it on.
    void notice(const QString& text) override;
    void practiceRequested(PracticeKind kind) override;
    void drillRequested(const std::u32string& chosen) override;
    void coachSwitchRequested(bool on) override;

    QString folder_;
    QString modulePath_;
    std::unique_ptr<TrialHistory> history_;
    bool failed_ = false;
    std::optional<std::int64_t> currentProfile_;
    bool coachOn_ = false;
    TrialHistoryListener* listener_ = nullptr;
};

}  // namespace tastoro
