/*
 * Stands between the windows and the trial store, which is used only in jobs run on the store's
 * thread. A posted job does its work, gathers a Report there and sends it back as a queued call,
 * and apply() then updates the counts, the open window, the notices and the retry timer on the
 * service's own thread. Reads and removals also carry a callback, run after apply() if the asker
 * still exists. weakestPairs() goes another way and reads the file directly.
 */
#include "history_service.h"

#include "history_window.h"
#include "plausible.h"
#include "key_stats_job.h"

#include <QDateTime>
#include <QDir>

namespace tastoro {

// Members are initialised in the order the class declares them, whatever the order here. thread_
// has to be declared before folder_, or it would be given a string already moved from.
HistoryService::HistoryService(QString folder, TrialStore::Options options)
    : thread_(std::make_unique<StoreThread>(folder, std::move(options))), folder_(std::move(folder))
{
    // One start gives one retry; apply() starts the timer again if the file is still busy.
    retryTimer_.setSingleShot(true);
    connect(&retryTimer_, &QTimer::timeout, this, &HistoryService::saveNow);
}

HistoryService::~HistoryService()
{
    // The window was given this service, so it goes while the service is still whole.
    delete window_;
    // The last trials of the run get one more chance before the program
    // ends, and if the file still cannot take them, a file of their own.
    std::vector<FileChange> changes;
    // The job writes to a local by reference, which holds only because this call waits for it to
    // finish.
    thread_->runAndWait([&changes](TrialStore& store) {
        if (store.waiting() > 0 && !store.retry())
            store.saveAside(QDir::tempPath());
        // Taken last, so that a change noted by the retry or by saveAside() is among those printed
        // below.
        changes = store.takeChanges();
    });
    thread_.reset();
    // No window is left to show a note in.
    for (const FileChange& change : changes)
        qWarning("%s", qUtf8Printable(changeText(change)));
}

QString HistoryService::path() const
{
    return QDir(folder_).filePath(TrialStore::fileName());
}

// Called within the store's jobs, on the store's thread. Making the summaries here also keeps a
// replay, needed for a record without figures, off the window's thread.
HistoryService::Report HistoryService::reportOf(TrialStore& store)
{
    Report report;
    report.status = store.status();
    report.changes = store.takeChanges();
    report.waiting = store.waiting();
    report.activePath = store.activePath();
    for (const TrialRecord& written : store.takeWritten())
        report.written.push_back(summaryOf(written));
    return report;
}

template <typename Result>
void HistoryService::reply(QPointer<QObject> context, Report report, Result result, std::function<void(Result)> done)
{
    // Runs on the store's thread: only this service, which ends that thread
    // before it goes, is called back; it checks on its own thread whether
    // the one who asked is still there.
    QMetaObject::invokeMethod(
        this,
        [this, context = std::move(context), report = std::move(report), result = std::move(result),
         done = std::move(done)]() mutable {
            // The report is applied even when the asker has gone, since it carries news for the
            // whole service. It comes before the callback, so `done` finds the service's state up
            // to date.
            apply(std::move(report));
            if (context)
                done(std::move(result));
        },
        Qt::QueuedConnection);
}

void HistoryService::record(TrialRecord trial)
{
    // Counts trials posted but not yet reported back. The job's report carries 1 in handedOver,
    // which apply() takes off again.
    ++handedOver_;
    // The job below retries by itself, so a pending retry has nothing to add.
    retryTimer_.stop();
    thread_->post([this, trial = std::move(trial)](TrialStore& store) mutable {
        store.enqueue(std::move(trial));
        store.retry();
        Report report = reportOf(store);
        report.handedOver = 1;
        QMetaObject::invokeMethod(this, [this, report = std::move(report)]() mutable { apply(std::move(report)); },
                                  Qt::QueuedConnection);
    });
}

void HistoryService::saveNow()
{
    retryTimer_.stop();
    thread_->post([this](TrialStore& store) {
        store.retry();
        // The capture is evaluated here, on the store's thread. Moved into the body, reportOf()
        // would touch the store from the service's thread.
        QMetaObject::invokeMethod(this, [this, report = reportOf(store)]() mutable { apply(std::move(report)); },
                                  Qt::QueuedConnection);
    });
}

void HistoryService::readSummaries(QObject* context, std::function<void(std::vector<TrialSummary>)> done)
{
    thread_->post([this, context = QPointer<QObject>(context), done = std::move(done)](TrialStore& store) mutable {
        std::vector<TrialSummary> rows = store.summaries();
        Report report = reportOf(store);
        // Tells apply() that the list has just been read, so a change of file does not make it ask
        // the window to reload once more.
        report.listRead = true;
        reply(std::move(context), std::move(report), std::move(rows), std::move(done));
    });
}

void HistoryService::readTrial(QObject* context, qint64 id, std::function<void(LoadedTrial)> done)
{
    thread_->post([this, context = QPointer<QObject>(context), id, done = std::move(done)](TrialStore& store) mutable {
        LoadedTrial loaded;
        // The figures are the stored ones: a trial of a million characters
        // is not replayed to draw its first bars.
        const std::optional<TrialSummary> summary = store.summary(id);
        if (summary) {
            loaded.trial = store.load(id);
            // The order matters: the intervals are looked at only after the trial is known to have
            // loaded.
            loaded.damaged = summary->damaged || !loaded.trial
                             || !plausibleIntervals(loaded.trial->intervalsMs, loaded.trial->line.size());
            // A damaged trial is handed back as the flag alone, without its data. For an id with
            // no summary the trial is empty too, but the flag keeps its default.
            if (loaded.damaged)
                loaded.trial.reset();
            else
                loaded.trial->figures = static_cast<const TrialFigures&>(*summary);
        }
        reply(std::move(context), reportOf(store), std::move(loaded), std::move(done));
    });
}

void HistoryService::remove(QObject* context, std::optional<std::vector<qint64>> ids,
                            std::shared_ptr<TaskProgress> progress, std::function<void(RemoveOutcome)> done)
{
    // The job holds its own share of `progress`, so the counts stay valid even if the asker goes
    // away meanwhile.
    thread_->post([this, context = QPointer<QObject>(context), ids = std::move(ids), progress,
                   done = std::move(done)](TrialStore& store) mutable {
        // Passes the counts on to the asker while the job runs, and answers false once the asker
        // has set cancelled.
        const TrialStore::Progress told = [&progress](qint64 doneCount, qint64 total) {
            progress->total = total;
            progress->done = doneCount;
            return !progress->cancelled;
        };
        RemoveOutcome outcome;
        // Absent ids mean the whole history; an empty list is still a list and goes to remove().
        outcome.deleted = ids ? store.remove(*ids, told) : store.removeAll(told);
        if (!outcome.deleted)
            outcome.detail = store.status().detail;
        reply(std::move(context), reportOf(store), std::move(outcome), std::move(done));
    });
}

void HistoryService::say(const QString& text)
{
    // Kept so that a window opened later can still show it.
    lastNotice_ = text;
    emit notice(text);
}

QString HistoryService::changeText(const FileChange& change) const
{
    // Where a message takes both paths, one arg() call fills them together, so a path containing
    // %2 is not filled in a second time.
    const QString file = QDir::toNativeSeparators(change.file);
    const QString now = QDir::toNativeSeparators(change.now);
    switch (change.kind) {
    case FileChange::MovedAside:
        return tr("Файл истории испытаний был повреждён; он сохранён как %1, начата новая история.").arg(file);
    case FileChange::Newer:
        return tr("Файл истории %1 записан более новой версией Tastoro, и эта версия его не меняет. "
                  "Испытания сохраняются в новый файл %2.")
            .arg(file, now);
    case FileChange::Foreign:
        return tr("Файл %1 — не история испытаний Tastoro, он оставлен как есть. "
                  "Испытания сохраняются в новый файл %2.")
            .arg(file, now);
    case FileChange::FileVanished:
        return tr("Файл истории %1 был перемещён или удалён, пока Tastoro работал. "
                  "Испытания сохраняются в новый файл на его месте.")
            .arg(file);
    case FileChange::FolderVanished:
        return tr("Папка истории %1 была удалена, пока Tastoro работал. "
                  "Она создана заново, и испытания сохраняются в новый файл %2.")
            .arg(file, now);
    case FileChange::SavedAside:
        return tr("Испытания, которые не удалось сохранить в %1, сохранены в файл %2.").arg(file, now);
    }
    return {};
}

void HistoryService::apply(Report report)
{
    // The smaller of the two is taken off, so the count cannot fall below zero.
    handedOver_ -= std::min(handedOver_, report.handedOver);
    storeWaiting_ = report.waiting;
    activePath_ = report.activePath;
    // A closed window reads its list afresh when it opens again.
    if (window_ && window_->isVisible() && !report.written.empty())
        window_->addTrials(report.written);
    for (const FileChange& change : report.changes)
        say(changeText(change));
    // The list shown is of a file no longer written: read the one that is.
    if (window_ && !report.changes.empty() && !report.listRead)
        window_->reload();

    const StoreStatus& status = report.status;
    // The timer starts only when no trial is still on its way, because such a trial's job retries
    // by itself. With two handed over, the first report leaves 1 and starts nothing; the second
    // leaves 0 and may start it.
    if (status.problem == StoreProblem::Busy && storeWaiting_ > 0 && handedOver_ == 0)
        retryTimer_.start(retryMs);
    // Each kind of problem is told once, so repeated retries do not repeat the message. The timer
    // is dealt with above this return and goes on regardless.
    if (status.problem == StoreProblem::None || told_.count(status.problem))
        return;
    told_.insert(status.problem);
    QString why;
    switch (status.problem) {
    case StoreProblem::FolderNotWritable:
        why = tr("нет доступа на запись в %1").arg(QDir::toNativeSeparators(status.detail));
        break;
    case StoreProblem::DiskFull:
        why = tr("диск заполнен");
        break;
    case StoreProblem::Busy:
        why = tr("файл занят другой копией Tastoro, повтор через несколько секунд");
        break;
    default:
        // The database's own words go on a line of their own.
        say(tr("История испытаний не сохраняется: не удаётся работать с файлом %1.")
                .arg(QDir::toNativeSeparators(report.activePath))
            + QLatin1Char('\n') + status.detail);
        return;
    }
    say(tr("История испытаний не сохраняется: %1.").arg(why));
}

HistoryWindow* HistoryService::showWindow(QWidget* owner)
{
    // Whatever waits is written first, so the list is complete.
    if (waiting() > 0)
        saveNow();
    // The window is made once and shown again later; connecting only here keeps a notice from
    // arriving twice.
    if (!window_) {
        window_ = new HistoryWindow(*this, owner);
        connect(this, &HistoryService::notice, window_, &HistoryWindow::setNotice);
        window_->placeOnScreen(owner);
        connect(window_, &HistoryWindow::practiceRequested, this, &HistoryService::practiceRequested);
    }
    // A visible window is kept up to date by apply(), but one that was hidden got no new trials
    // and has to read the list again.
    if (!window_->isVisible())
        window_->reload();
    // A notice sent before the window existed had no one to receive it.
    window_->setNotice(lastNotice_);
    window_->show();
    window_->raise();
    window_->activateWindow();
    return window_;
}

void HistoryService::showRhythm(const TrialRecord& trial, QWidget* owner)
{
    showWindow(owner)->showRhythm(trial);
}

std::vector<std::u32string> HistoryService::weakestPairs(int count)
{
    KeptTrialsChoice choice;
    choice.finishedSinceUtc = QDateTime::currentDateTimeUtc().addDays(-30).toString(Qt::ISODateWithMs);
    // Read on a connection of its own, from the file the store writes to; a
    // trial still on its way to the store counts next time, which over a
    // month of trials moves nothing.
    std::vector<std::u32string> pairs;
    // Works on the caller's thread, which waits for the result.
    const std::shared_ptr<const KeyStatsResult> result = KeyStatsJob::compute(activePath(), choice);
    if (!result)
        return pairs;
    // Takes the pairs in their ranked order. Fewer come back when fewer are ranked, and a count of
    // 0 or less gives none.
    for (const RankedPair& pair : result->ranked) {
        if (static_cast<int>(pairs.size()) >= count)
            break;
        pairs.push_back({pair.first, pair.second});
    }
    return pairs;
}

}  // namespace tastoro
