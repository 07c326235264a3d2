/*
 * Stands between the history service and the history window: the window's requests become service
 * calls, and news from the service is passed to the window if there is one. The window is made
 * when first shown, so the current profile, the coach switch and the last notice are kept here and
 * handed to it then. A listener, if set, hears of notices and of what the window asks of the rest
 * of the program. showWindow() is the one place where the window is made, wired and filled, in
 * that order.
 */
#include "windowed_history.h"

#include "daily_goal_setting.h"
#include "history_window.h"

namespace tastoro {

WindowedHistory::WindowedHistory(QString folder, TrialStore::Options options)
    : service_(std::move(folder), std::move(options))
{
    connect(&service_, &HistoryService::notice, this, &WindowedHistory::told);
    // A closed window reads its list afresh when it opens again.
    connect(&service_, &HistoryService::written, this, [this](const std::vector<TrialSummary>& trials) {
        if (window_ && window_->isVisible())
            window_->addTrials(trials);
    });
    // The list shown is of a file no longer written: read the one that is.
    connect(&service_, &HistoryService::fileReplaced, this, [this] {
        if (window_)
            window_->reload();
    });
}

// The window goes first: an export it started is told to stop, and its
// requests find no one to answer them.
WindowedHistory::~WindowedHistory()
{
    // The service is a member and is destroyed only after this body has run, so it still exists
    // while the window shuts down.
    delete window_;
}

void WindowedHistory::record(TrialRecord trial)
{
    service_.record(std::move(trial));
}

void WindowedHistory::weakestPairs(int count, QObject* context, PairsReply done)
{
    // The pairs are those of the profile current when the question is asked.
    service_.weakestPairs(context, count, std::move(done), currentProfile_);
}

namespace {

// Puts the service's outcome in the terms callers of this class use. The id is filled in whatever
// the outcome, while only a failure carries a text. The switch has no default, so a new outcome
// needs a case of its own here.
ProfileEditResult editResult(const ProfileResult& result)
{
    ProfileEditResult edit;
    edit.id = result.id;
    switch (result.outcome) {
    case ProfileOutcome::Done:
        edit.outcome = ProfileEdit::Done;
        break;
    case ProfileOutcome::EmptyName:
        edit.outcome = ProfileEdit::EmptyName;
        break;
    case ProfileOutcome::NameTaken:
        edit.outcome = ProfileEdit::NameTaken;
        break;
    case ProfileOutcome::NotFound:
        edit.outcome = ProfileEdit::NotFound;
        break;
    case ProfileOutcome::LastProfile:
        edit.outcome = ProfileEdit::LastProfile;
        break;
    case ProfileOutcome::Failed:
        edit.outcome = ProfileEdit::Failed;
        edit.detail = result.error.text().trimmed();
        break;
    }
    return edit;
}

}  // namespace

// Setting the same profile again does nothing, so the window is not made to show it anew. Without
// a window the id is just kept, and showWindow() gives it to the one it makes.
void WindowedHistory::setCurrentProfile(std::int64_t id)
{
    if (id == currentProfile_)
        return;
    currentProfile_ = id;
    // The window follows the typist to the new profile.
    if (window_)
        window_->showProfile(id);
}

void WindowedHistory::profiles(QObject* context, ProfilesReply done)
{
    service_.readProfiles(context, [done = std::move(done)](std::optional<std::vector<Profile>> profiles) {
        // A missing list is passed on as missing, not as an empty one, so the caller can tell the
        // two apart.
        if (!profiles)
            return done(std::nullopt);
        std::vector<ProfileInfo> infos;
        for (const Profile& profile : *profiles)
            infos.push_back({profile.id, profile.name, profile.trials});
        done(std::move(infos));
    });
}

// After any change the window's choice of profiles is read again; a
// deletion also changes the trials it lists.
void WindowedHistory::addProfile(const QString& name, QObject* context, ProfileEditReply done)
{
    // The window is told whatever the outcome, and before the caller gets its reply.
    service_.addProfile(context, name, [this, done = std::move(done)](ProfileResult result) {
        if (window_)
            window_->reloadProfiles();
        done(editResult(result));
    });
}

void WindowedHistory::renameProfile(std::int64_t id, const QString& name, QObject* context, ProfileEditReply done)
{
    service_.renameProfile(context, id, name, [this, done = std::move(done)](ProfileResult result) {
        if (window_)
            window_->reloadProfiles();
        done(editResult(result));
    });
}

void WindowedHistory::deleteProfile(std::int64_t id, std::optional<std::int64_t> moveTo, QObject* context,
                                    ProfileEditReply done)
{
    service_.deleteProfile(context, id, moveTo, [this, done = std::move(done)](ProfileResult result) {
        // A hidden window is left alone, since showWindow() reloads it before showing it again.
        if (window_ && window_->isVisible())
            window_->reload();
        done(editResult(result));
    });
}

void WindowedHistory::recentSteps(std::int64_t profile, int days, QObject* context, StepsReply done)
{
    service_.recentSteps(context, profile, days, std::move(done));
}

void WindowedHistory::typistTempo(QObject* context, TempoReply done)
{
    service_.typistTempo(context, std::move(done), currentProfile_);
}

// Keeps and shows the state without telling the listener. A switch made in the window goes the
// other way, through coachSwitched in wire(), which does tell it.
void WindowedHistory::setCoachOn(bool on)
{
    coachOn_ = on;
    if (window_)
        window_->setCoachOn(on);
}

void WindowedHistory::told(const QString& text)
{
    // Kept after it is shown, so a notice that came while no window was open appears at the next
    // opening. It stays until another replaces it.
    lastNotice_ = text;
    if (window_)
        window_->setNotice(text);
    if (listener_)
        listener_->notice(text);
}

// To be called once for each window, as a second call would connect every handler twice and send
// each request to the service twice. Requests carry their reply function with them, and the
// handlers move it on to the service. The window is passed along as the context of its own
// requests.
void WindowedHistory::wire(HistoryWindow& window)
{
    HistoryWindow* const asker = &window;
    connect(asker, &HistoryWindow::practiceRequested, this, [this](PracticeKind kind) {
        if (listener_)
            listener_->practiceRequested(kind);
    });
    connect(asker, &HistoryWindow::drillRequested, this, [this](const std::u32string& chosen) {
        if (listener_)
            listener_->drillRequested(chosen);
    });
    connect(asker, &HistoryWindow::listWanted, this, [this, asker](SummariesReply done) {
        // The profile is asked of the window at the time of the request, not taken from
        // currentProfile_, so the list belongs to what the window shows.
        service_.readSummaries(asker, std::move(done), asker->shownProfile());
    });
    connect(asker, &HistoryWindow::profilesWanted, this,
            [this, asker](ProfileListReply done) { service_.readProfiles(asker, std::move(done)); });
    connect(asker, &HistoryWindow::coachSwitched, this, [this](bool on) {
        // Stored before the listener hears of it, so the state kept here is already the new one if
        // the listener asks for a change in turn.
        coachOn_ = on;
        if (listener_)
            listener_->coachSwitchRequested(on);
    });
    connect(asker, &HistoryWindow::trialWanted, this,
            [this, asker](qint64 id, TrialReply done) { service_.readTrial(asker, id, std::move(done)); });
    connect(asker, &HistoryWindow::keyStatsWanted, this, [this, asker](KeptTrialsChoice choice, KeyStatsReply done) {
        service_.keyStats(asker, std::move(choice), std::move(done));
    });
    connect(asker, &HistoryWindow::practiceDaysWanted, this,
            [this, asker](PracticeDaysReply done) { service_.practiceDays(asker, std::move(done)); });
    connect(asker, &HistoryWindow::removeWanted, this,
            [this, asker](TrialIds ids, std::shared_ptr<TaskProgress> progress, RemoveReply done) {
        // The progress object is shared, so the window and the running task can both hold it;
        // export and import do the same.
        service_.remove(asker, std::move(ids), std::move(progress), std::move(done));
    });
    connect(asker, &HistoryWindow::exportWanted, this,
            [this, asker](TrialIds ids, QString path, std::shared_ptr<TaskProgress> progress, ExportReply done) {
        service_.exportCsv(asker, std::move(ids), std::move(path), std::move(progress), std::move(done));
    });
    connect(asker, &HistoryWindow::importChoicesWanted, this, [this, asker](QString path, ImportChoicesReply done) {
        service_.importChoices(asker, std::move(path), std::move(done));
    });
    connect(asker, &HistoryWindow::importWanted, this,
            [this, asker](QString path, ImportProfiles into, std::shared_ptr<TaskProgress> progress, ImportReply done) {
        service_.importFile(asker, std::move(path), std::move(into), std::move(progress), std::move(done));
    });
    connect(asker, &HistoryWindow::copyWanted, this, [this, asker](QString path, CopyReply done) {
        service_.saveCopy(asker, std::move(path), std::move(done));
    });
}

HistoryWindow* WindowedHistory::showWindow(QWidget* owner)
{
    // Whatever waits is written first, so the list is complete.
    if (service_.waiting() > 0)
        service_.saveNow();
    if (!window_) {
        window_ = new HistoryWindow(owner);
        window_->dailyGoal = readSystemDailyGoal;
        // The profile is set before the signals are connected, so a request made by this step
        // would find no one to answer it. The list is read by the reload below, which needs the
        // wiring in place.
        window_->showProfile(currentProfile_);
        wire(*window_);
        window_->setCoachOn(coachOn_);
        window_->placeOnScreen(owner);
    }
    // A new window is not visible yet, so it is filled here too. One already on screen has been
    // given new trials as they were written and is only brought to the front.
    if (!window_->isVisible())
        window_->reload();
    window_->setNotice(lastNotice_);
    window_->show();
    window_->raise();
    window_->activateWindow();
    return window_;
}

// Going through showWindow() makes sure there is a wired window to show the trial in. The owner
// matters only when that window has to be made.
void WindowedHistory::showRhythm(const TrialRecord& trial, QWidget* owner)
{
    showWindow(owner)->showRhythm(trial);
}

}  // namespace tastoro
