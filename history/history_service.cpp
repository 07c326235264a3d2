/*
 * Stands between the program's thread and the store's thread. Work on the store is posted to its
 * thread as a job; each job ends by sending back a report, and apply() takes it in on the
 * service's own thread, where the service's state changes and signals are emitted. Long reads
 * (export, statistics, copy) go through runBeside() with the path of the file in use instead. Jobs
 * for the store capture `this`, which holds because the destructor ends that thread first; jobs
 * run beside capture only values and must stay that way.
 */
#include "history_service.h"

#include "plausible.h"
#include "profiles_table.h"
#include "run_beside.h"

#include <QDateTime>
#include <QDir>

namespace tastoro {

// The thread is given `folder` before `folder_` moves it away. Members are initialised in the
// order they are declared, so `thread_` has to stay declared before `folder_`.
HistoryService::HistoryService(QString folder, TrialStore::Options options)
    : thread_(std::make_unique<StoreThread>(folder, std::move(options))), folder_(std::move(folder))
{
    // Fires once per start: apply() starts it again after a report that the file is still busy.
    retryTimer_.setSingleShot(true);
    connect(&retryTimer_, &QTimer::timeout, this, &HistoryService::saveNow);
}

HistoryService::~HistoryService()
{
    // The last trials of the run get one more chance before the program
    // ends, and if the file still cannot take them, a file of their own.
    std::vector<FileChange> changes;
    // The call blocks until the job has run, which is why it may fill a local variable by
    // reference.
    thread_->runAndWait([&changes](TrialStore& store) {
        if (store.waiting() > 0 && !store.retry())
            store.saveAside(QDir::tempPath());
        changes = store.takeChanges();
    });
    // The thread goes before the members its jobs refer to through `this`.
    thread_.reset();
    // No window is left to show a note in.
    for (const FileChange& change : changes)
        qWarning("%s", qUtf8Printable(changeText(change)));
}

// The regular place of the history. After a change such as Newer or Foreign the store writes to
// another file, whose name is in `activePath_`; reads of the kept trials have to use that one.
QString HistoryService::path() const
{
    return QDir(folder_).filePath(TrialStore::fileName());
}

// Runs on the store's thread, after the job's own work, so that changes of file met during that
// work are included. The result has to reach apply(), where those changes are told and the written
// trials announced.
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

// Sends a job's result to the one who asked, together with the store's report. The pointer to the
// asker is only carried on the store's thread and looked at on this service's thread.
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
        // The report comes before the answer, so `done` already finds the current path and waiting
        // count. It is applied even when the asker is gone: only the answer is dropped then, not
        // news of changed files or written trials.
        apply(std::move(report));
        if (context)
            done(std::move(result));
        },
        Qt::QueuedConnection);
}

// `handedOver_` counts the trials posted whose report has not come back. It goes up here at once
// and down in apply() by the 1 set in the report, both on the service's thread, so it needs no
// lock.
void HistoryService::record(TrialRecord trial)
{
    ++handedOver_;
    // The job posted below tries the waiting trials itself, so a pending retry is not needed.
    retryTimer_.stop();
    thread_->post([this, trial = std::move(trial)](TrialStore& store) mutable {
        // The trial joins those already waiting before the attempt, so one retry() covers earlier
        // failures as well.
        store.enqueue(std::move(trial));
        store.retry();
        Report report = reportOf(store);
        report.handedOver = 1;
        QMetaObject::invokeMethod(
            this, [this, report = std::move(report)]() mutable { apply(std::move(report)); }, Qt::QueuedConnection);
    });
}

// Tries the waiting trials again, from the timer or on request. The report is made while the inner
// lambda is built, still on the store's thread; only applying it is queued.
void HistoryService::saveNow()
{
    retryTimer_.stop();
    thread_->post([this](TrialStore& store) {
        store.retry();
        QMetaObject::invokeMethod(
            this, [this, report = reportOf(store)]() mutable { apply(std::move(report)); }, Qt::QueuedConnection);
    });
}

void HistoryService::readSummaries(QObject* context, SummariesReply done, ProfileFilter profile)
{
    thread_->post(
        [this, context = QPointer<QObject>(context), done = std::move(done), profile](TrialStore& store) mutable {
        std::vector<TrialSummary> rows = store.summaries(profile);
        Report report = reportOf(store);
        // Keeps apply() from emitting fileReplaced() for a change that this very read came upon.
        report.listRead = true;
        reply(std::move(context), std::move(report), std::move(rows), std::move(done));
    });
}

// The answer has either a trial whose numbers hold together or none. An unknown id leaves `loaded`
// as it was made. A row that is marked damaged, cannot be loaded or has intervals that do not fit
// its line sets `damaged`, and the trial is taken out so that nobody draws it.
void HistoryService::readTrial(QObject* context, qint64 id, TrialReply done)
{
    thread_->post([this, context = QPointer<QObject>(context), id, done = std::move(done)](TrialStore& store) mutable {
        LoadedTrial loaded;
        // The figures are the stored ones: a trial of a million characters
        // is not replayed to draw its first bars.
        const std::optional<TrialSummary> summary = store.summary(id);
        if (summary) {
            loaded.trial = store.load(id);
            loaded.damaged = summary->damaged || !loaded.trial
                             || !plausibleIntervals(loaded.trial->intervalsMs, loaded.trial->line.size());
            if (loaded.damaged)
                loaded.trial.reset();
            else
                loaded.trial->figures = static_cast<const TrialFigures&>(*summary);
        }
        reply(std::move(context), reportOf(store), std::move(loaded), std::move(done));
    });
}

// Without a list the whole history is removed, whereas an empty list is passed on as a list of
// nothing. `progress` is shared with the caller: the counts go out through it, and the cancel flag
// comes back as the callback's return value.
void HistoryService::remove(QObject* context, TrialIds ids, std::shared_ptr<TaskProgress> progress, RemoveReply done)
{
    thread_->post([this, context = QPointer<QObject>(context), ids = std::move(ids), progress,
                   done = std::move(done)](TrialStore& store) mutable {
        const TrialStore::Progress told = [&progress](qint64 doneCount, qint64 total) {
            progress->total = total;
            progress->done = doneCount;
            return !progress->cancelled;
        };
        RemoveOutcome outcome;
        outcome.deleted = ids ? store.remove(*ids, told) : store.removeAll(told);
        // The status is read within the same job, before another one can change it.
        if (!outcome.deleted)
            outcome.detail = store.status().detail;
        reply(std::move(context), reportOf(store), std::move(outcome), std::move(done));
    });
}

// What `change.file` names depends on the kind: for MovedAside the name the damaged file was kept
// under, for SavedAside the file that could not take the trials, for FolderVanished a folder.
// Where two names go in, arg() gets both in one call, so a file name that itself contains %2 is
// not filled in by mistake.
QString HistoryService::changeText(const FileChange& change) const
{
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

// Takes in a job's report on the service's thread. The counts and the path are set before any
// signal goes out, so a slot that asks the service sees the new state.
void HistoryService::apply(Report report)
{
    // The smaller of the two is taken off, so the count cannot go below zero.
    handedOver_ -= std::min(handedOver_, report.handedOver);
    storeWaiting_ = report.waiting;
    activePath_ = report.activePath;
    if (!report.written.empty())
        emit written(report.written);
    for (const FileChange& change : report.changes)
        emit notice(changeText(change));
    // A list read by this job is already of the new file.
    if (!report.changes.empty() && !report.listRead)
        emit fileReplaced();

    const StoreStatus& status = report.status;
    // Waits until no handed-over trial is still on its way, because each brings its own attempt.
    // With two trials posted while the file is busy, the first report leaves `handedOver_` at 1
    // and starts nothing; the second brings it to 0 and starts the timer.
    if (status.problem == StoreProblem::Busy && storeWaiting_ > 0 && handedOver_ == 0)
        retryTimer_.start(retryMs);
    // Each kind of problem is told once: Busy, DiskFull and Busy again give two notices. The timer
    // is started above this return, so the retries go on in silence.
    if (status.problem == StoreProblem::None || told_.count(status.problem))
        return;
    told_.insert(status.problem);
    QString why;
    // The three known problems fit into one sentence. FolderNotWritable has the folder in
    // `detail`; the others name their cause themselves.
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
        emit notice(tr("История испытаний не сохраняется: не удаётся работать с файлом %1.")
                        .arg(QDir::toNativeSeparators(report.activePath))
                    + QLatin1Char('\n') + status.detail);
        return;
    }
    emit notice(tr("История испытаний не сохраняется: %1.").arg(why));
}

// `progress` is held by the job as well, so it lives until the export ends even if the caller lets
// go of it. Trials the store has not yet written are not in the file and so not in the export.
void HistoryService::exportCsv(QObject* context, TrialIds ids, QString csvPath, std::shared_ptr<TaskProgress> progress,
                               ExportReply done)
{
    // Read on a connection of its own, from the file the store writes to,
    // so the store goes on saving meanwhile.
    runBeside(
        context,
        [database = activePath(), ids = std::move(ids), csvPath = std::move(csvPath), progress] {
        return exportTrialsCsv(database, ids, csvPath, *progress);
        },
        std::move(done));
}

void HistoryService::keyStats(QObject* context, KeptTrialsChoice choice, KeyStatsReply done)
{
    runBeside(
        context, [path = activePath(), choice = std::move(choice)] { return readKeyStats(path, choice); },
        std::move(done));
}

// The time is taken when the question is asked, so a late start of the job does not move the days.
void HistoryService::practiceDays(QObject* context, PracticeDaysReply done)
{
    runBeside(
        context,
        [path = activePath(), now = QDateTime::currentMSecsSinceEpoch()] {
        return readPracticeDays(path, now, systemUtcOffset());
        },
        std::move(done));
}

// Returns the first `count` pairs in the order readKeyStats() ranks them, from trials finished in
// the last 30 days. When the statistics cannot be read, or `count` is zero or less, the list is
// empty.
void HistoryService::weakestPairs(QObject* context, int count, PairsReply done, ProfileFilter profile)
{
    KeptTrialsChoice choice;
    choice.profileId = profile;
    choice.finishedSinceUtc = QDateTime::currentDateTimeUtc().addDays(-30).toString(Qt::ISODateWithMs);
    // A trial still on its way to the store counts next time, which over a
    // month of trials moves nothing.
    runBeside(
        context,
        [path = activePath(), choice = std::move(choice), count] {
        std::vector<std::u32string> pairs;
        const std::shared_ptr<const KeyStatsResult> result = readKeyStats(path, choice);
        if (!result)
            return pairs;
        for (const RankedPair& pair : result->ranked) {
            if (static_cast<int>(pairs.size()) >= count)
                break;
            // The braces make a string of two characters, the first of the pair and then the
            // second.
            pairs.push_back({pair.first, pair.second});
        }
        return pairs;
        },
        std::move(done));
}

void HistoryService::readProfiles(QObject* context, ProfileListReply done)
{
    thread_->post([this, context = QPointer<QObject>(context), done = std::move(done)](TrialStore& store) mutable {
        std::optional<std::vector<Profile>> profiles = store.profiles();
        reply(std::move(context), reportOf(store), std::move(profiles), std::move(done));
    });
}

void HistoryService::addProfile(QObject* context, QString name, ProfileReply done)
{
    thread_->post([this, context = QPointer<QObject>(context), name = std::move(name),
                   done = std::move(done)](TrialStore& store) mutable {
        ProfileResult result = store.addProfile(name);
        reply(std::move(context), reportOf(store), std::move(result), std::move(done));
    });
}

void HistoryService::renameProfile(QObject* context, qint64 id, QString name, ProfileReply done)
{
    thread_->post([this, context = QPointer<QObject>(context), id, name = std::move(name),
                   done = std::move(done)](TrialStore& store) mutable {
        ProfileResult result = store.renameProfile(id, name);
        reply(std::move(context), reportOf(store), std::move(result), std::move(done));
    });
}

// `moveTo` is handed to the store as it came, so whether it may be left out is decided there and
// told in the result.
void HistoryService::deleteProfile(QObject* context, qint64 id, std::optional<qint64> moveTo, ProfileReply done)
{
    thread_->post(
        [this, context = QPointer<QObject>(context), id, moveTo, done = std::move(done)](TrialStore& store) mutable {
        ProfileResult result = store.deleteProfile(id, moveTo);
        reply(std::move(context), reportOf(store), std::move(result), std::move(done));
    });
}

// The period is counted back from this moment and not from midnight: 7 days are the last 168 hours
// in UTC.
void HistoryService::recentSteps(QObject* context, qint64 profile, int days, StepsReply done)
{
    const QString since = QDateTime::currentDateTimeUtc().addDays(-days).toString(Qt::ISODateWithMs);
    thread_->post([this, context = QPointer<QObject>(context), profile, since,
                   done = std::move(done)](TrialStore& store) mutable {
        std::vector<std::int64_t> steps = store.steps(profile, since);
        reply(std::move(context), reportOf(store), std::move(steps), std::move(done));
    });
}

// Gathers the profile names on both sides before an import. A source that cannot be read leaves
// its list as it was made and puts the reason in `why`. A store that is not ready leaves the own
// names empty, and the answer is sent all the same.
void HistoryService::importChoices(QObject* context, QString sourcePath, ImportChoicesReply done)
{
    thread_->post([this, context = QPointer<QObject>(context), sourcePath = std::move(sourcePath),
                   done = std::move(done)](TrialStore& store) mutable {
        ImportChoices choices;
        if (const std::optional<QStringList> names = sourceProfileNames(sourcePath, choices.why))
            choices.sourceProfiles = *names;
        QSqlError error;
        if (store.ready())
            if (const auto profiles = listProfiles(store.database(), error))
                for (const Profile& profile : *profiles)
                    choices.ownProfiles << profile.name;
        reply(std::move(context), reportOf(store), std::move(choices), std::move(done));
    });
}

// Runs on the store's thread because it writes through the store's own connection; beside it,
// there would be a second writer on the same file. That connection is asked for only when the
// store is ready, and otherwise the import fails with the store's own words.
void HistoryService::importFile(QObject* context, QString sourcePath, ImportProfiles into,
                                std::shared_ptr<TaskProgress> progress, ImportReply done)
{
    thread_->post([this, context = QPointer<QObject>(context), sourcePath = std::move(sourcePath),
                   into = std::move(into), progress, done = std::move(done)](TrialStore& store) mutable {
        ImportOutcome outcome;
        if (store.ready()) {
            outcome = importHistory(store.database(), sourcePath, into, *progress);
        } else {
            outcome.result = ImportOutcome::Failed;
            outcome.detail = store.status().detail;
        }
        reply(std::move(context), reportOf(store), std::move(outcome), std::move(done));
    });
}

// Copies the file in use, which need not be the one path() names. A trial still waiting in the
// store is not in the copy.
void HistoryService::saveCopy(QObject* context, QString copyPath, CopyReply done)
{
    // Read on a connection of its own, so the store goes on saving.
    runBeside(
        context, [database = activePath(), copyPath = std::move(copyPath)] { return copyHistory(database, copyPath); },
        std::move(done));
}

// Takes the median and the number of clean intervals from the same 30 days as weakestPairs(). The
// number is a sum over the keys: 40, 25 and 0 give 65. If the statistics cannot be read, the
// answer is a TypistTempo as it is made, so a caller has to look at the count before relying on
// the median.
void HistoryService::typistTempo(QObject* context, std::function<void(TypistTempo)> done, ProfileFilter profile)
{
    KeptTrialsChoice choice;
    choice.profileId = profile;
    choice.finishedSinceUtc = QDateTime::currentDateTimeUtc().addDays(-30).toString(Qt::ISODateWithMs);
    runBeside(
        context,
        [path = activePath(), choice = std::move(choice)] {
        TypistTempo tempo;
        const std::shared_ptr<const KeyStatsResult> result = readKeyStats(path, choice);
        if (!result)
            return tempo;
        tempo.medianMs = result->stats.typistMedianMs;
        // Every clean interval ends at one key.
        for (const KeyFigures& key : result->stats.keys)
            tempo.cleanIntervals += key.timing.clean;
        return tempo;
        },
        std::move(done));
}

}  // namespace tastoro
