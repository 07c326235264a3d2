#include "history_service.h"

#include "history_window.h"
#include "key_stats_job.h"

#include <QDateTime>
#include <QDir>

namespace tastoro {

HistoryService::HistoryService(QString folder, TrialStore::Options options)
    : store_(std::move(folder), std::move(options))
{
    retryTimer_.setSingleShot(true);
    connect(&retryTimer_, &QTimer::timeout, this, &HistoryService::saveNow);
}

HistoryService::~HistoryService()
{
    // The last trials of the run get one more chance before the program ends.
    if (store_.waiting() > 0)
        store_.retry();
    delete window_;
}

void HistoryService::record(TrialRecord trial)
{
    store_.enqueue(std::move(trial));
    saveNow();
}

void HistoryService::saveNow()
{
    retryTimer_.stop();
    const bool saved = store_.retry();
    reportStatus();
    if (!saved && store_.status().problem == StoreProblem::Busy)
        retryTimer_.start(retryMs);
    if (saved && window_)
        window_->reload();
}

void HistoryService::say(const QString& text)
{
    lastNotice_ = text;
    emit notice(text);
}

void HistoryService::reportStatus()
{
    if (!store_.movedAside().isEmpty() && !toldMovedAside_) {
        toldMovedAside_ = true;
        say(tr("Файл истории испытаний был повреждён; он сохранён как %1, начата новая история.")
                        .arg(QDir::toNativeSeparators(store_.movedAside())));
    }
    const StoreStatus& status = store_.status();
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
        why = status.detail;
        break;
    }
    say(tr("История испытаний не сохраняется: %1.").arg(why));
}

HistoryWindow* HistoryService::showWindow(QWidget* owner)
{
    // Whatever waits is written first, so the list is complete.
    if (store_.waiting() > 0)
        saveNow();
    if (!window_) {
        window_ = new HistoryWindow(store_, owner);
        connect(this, &HistoryService::notice, window_, &HistoryWindow::setNotice);
        connect(window_, &HistoryWindow::practiceRequested, this, &HistoryService::practiceRequested);
        window_->reload();
        window_->setNotice(lastNotice_);
    } else if (!window_->isVisible()) {
        window_->reload();
    }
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
    // Whatever waits to be written is read with the rest.
    store_.retry();
    std::vector<std::u32string> pairs;
    const std::shared_ptr<const KeyStatsResult> result = KeyStatsJob::compute(store_.path(), choice);
    if (!result)
        return pairs;
    for (const RankedPair& pair : result->ranked) {
        if (static_cast<int>(pairs.size()) >= count)
            break;
        pairs.push_back({pair.first, pair.second});
    }
    return pairs;
}

}  // namespace tastoro
