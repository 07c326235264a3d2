// The history as the history module hands it to the program: the service
// that does every access to the file (history_service.h) and the one
// history window, wired to each other here and nowhere else. Neither knows
// the other: the window asks by its signals, the service answers its
// callbacks and reports by its own signals.
#pragma once

#include "history_service.h"
#include "trial_history.h"

#include <QObject>
#include <QPointer>

namespace tastoro {

class HistoryWindow;

class WindowedHistory : public QObject, public TrialHistory {
    Q_OBJECT
public:
    explicit WindowedHistory(QString folder, TrialStore::Options options = {});
    ~WindowedHistory() override;

    void record(TrialRecord trial) override;
    // A window with an owner closes with it and never keeps the program
    // running after the main window has closed.
    void openWindow(QWidget* owner) override { showWindow(owner); }
    void showRhythm(const TrialRecord& trial, QWidget* owner) override;
    void weakestPairs(int count, QObject* context, PairsReply done) override;
    void typistTempo(QObject* context, TempoReply done) override;
    void setCoachOn(bool on) override;
    void setListener(TrialHistoryListener* listener) override { listener_ = listener; }
    void setCurrentProfile(std::int64_t id) override;
    // The profile whose trials every figure of the program uses by default.
    std::int64_t currentProfile() const { return currentProfile_; }
    void profiles(QObject* context, ProfilesReply done) override;
    void addProfile(const QString& name, QObject* context, ProfileEditReply done) override;
    void renameProfile(std::int64_t id, const QString& name, QObject* context, ProfileEditReply done) override;
    void deleteProfile(std::int64_t id, std::optional<std::int64_t> moveTo, QObject* context,
                       ProfileEditReply done) override;
    void recentSteps(std::int64_t profile, int days, QObject* context, StepsReply done) override;

    // The window, opened if it was not, in front.
    HistoryWindow* showWindow(QWidget* owner = nullptr);
    HistoryService& service() { return service_; }

private:
    void wire(HistoryWindow& window);
    void told(const QString& text);

    HistoryService service_;
    QPointer<HistoryWindow> window_;
    TrialHistoryListener* listener_ = nullptr;
    std::int64_t currentProfile_ = FirstProfileId;
    // For a window opened after it was said.
    QString lastNotice_;
    bool coachOn_ = false;
};

}  // namespace tastoro
