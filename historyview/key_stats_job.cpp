/*
 * Reads the chosen trials and counts their figures in a pool thread, then hands the result to the
 * object's own thread by the ready signal. Each start takes a new generation number, and a
 * finished run is reported only if its number is still the latest. The worker calls a static
 * method on its own copies, so it shares no state with the object.
 */
#include "key_stats_job.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace tastoro {

KeyStatsJob::KeyStatsJob(QObject* parent) : QObject(parent) {}

// A run still going finishes on its own; its watcher goes with this object,
// so its result is never delivered.
KeyStatsJob::~KeyStatsJob() = default;

std::shared_ptr<const KeyStatsResult> KeyStatsJob::compute(const QString& path, const KeptTrialsChoice& choice)
{
    // No value means the read failed and gives null; a read that finds no trials still gives a
    // result, with a count of 0.
    const std::optional<std::vector<KeptTrial>> trials = readKeptTrials(path, choice);
    if (!trials)
        return nullptr;
    auto result = std::make_shared<KeyStatsResult>();
    result->stats = computeKeyStats(*trials);
    result->ranked = rankPairs(result->stats);
    result->trials = trials->size();
    return result;
}

void KeyStatsJob::start(const QString& path, KeptTrialsChoice choice)
{
    const int generation = ++generation_;
    ++running_;
    auto* watcher = new QFutureWatcher<std::shared_ptr<const KeyStatsResult>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        // Counted down for outdated runs too, and before ready, so a receiver of the last run's
        // result already sees running() as false.
        --running_;
        if (generation == generation_)
            emit ready(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run([path, choice = std::move(choice)] { return compute(path, choice); }));
}

}  // namespace tastoro
