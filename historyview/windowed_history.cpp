#include "windowed_history.h"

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
    delete window_;
}

void WindowedHistory::record(TrialRecord trial)
{
    service_.record(std::move(trial));
}

void WindowedHistory::weakestPairs(int count, QObject* context, PairsReply done)
{
    service_.weakestPairs(context, count, std::move(done));
}

void WindowedHistory::typistTempo(QObject* context, TempoReply done)
{
    service_.typistTempo(context, std::move(done));
}

void WindowedHistory::setCoachOn(bool on)
{
    coachOn_ = on;
    if (window_)
        window_->setCoachOn(on);
}

void WindowedHistory::told(const QString& text)
{
    lastNotice_ = text;
    if (window_)
        window_->setNotice(text);
    if (listener_)
        listener_->notice(text);
}

void WindowedHistory::wire(HistoryWindow& window)
{
    HistoryWindow* const asker = &window;
    connect(asker, &HistoryWindow::practiceRequested, this, [this](PracticeKind kind) {
        if (listener_)
            listener_->practiceRequested(kind);
    });
    connect(asker, &HistoryWindow::coachSwitched, this, [this](bool on) {
        coachOn_ = on;
        if (listener_)
            listener_->coachSwitchRequested(on);
    });
    connect(asker, &HistoryWindow::listWanted, this,
            [this, asker](SummariesReply done) { service_.readSummaries(asker, std::move(done)); });
    connect(asker, &HistoryWindow::trialWanted, this,
            [this, asker](qint64 id, TrialReply done) { service_.readTrial(asker, id, std::move(done)); });
    connect(asker, &HistoryWindow::keyStatsWanted, this, [this, asker](KeptTrialsChoice choice, KeyStatsReply done) {
        service_.keyStats(asker, std::move(choice), std::move(done));
    });
    connect(asker, &HistoryWindow::removeWanted, this,
            [this, asker](TrialIds ids, std::shared_ptr<TaskProgress> progress, RemoveReply done) {
        service_.remove(asker, std::move(ids), std::move(progress), std::move(done));
    });
    connect(asker, &HistoryWindow::exportWanted, this,
            [this, asker](TrialIds ids, QString path, std::shared_ptr<TaskProgress> progress, ExportReply done) {
        service_.exportCsv(asker, std::move(ids), std::move(path), std::move(progress), std::move(done));
    });
}

HistoryWindow* WindowedHistory::showWindow(QWidget* owner)
{
    // Whatever waits is written first, so the list is complete.
    if (service_.waiting() > 0)
        service_.saveNow();
    if (!window_) {
        window_ = new HistoryWindow(owner);
        wire(*window_);
        window_->setCoachOn(coachOn_);
        window_->placeOnScreen(owner);
    }
    if (!window_->isVisible())
        window_->reload();
    window_->setNotice(lastNotice_);
    window_->show();
    window_->raise();
    window_->activateWindow();
    return window_;
}

void WindowedHistory::showRhythm(const TrialRecord& trial, QWidget* owner)
{
    showWindow(owner)->showRhythm(trial);
}

}  // namespace tastoro
