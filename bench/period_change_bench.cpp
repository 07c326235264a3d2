// The history window's figures against the period before, as they are
// counted beside the window: 10,000 trials of 60 characters with their
// journals over the last 60 days (TASTORO_BENCH_TRIALS for another count),
// half in the last 30. One run reads both periods from the file and counts
// the figures of each, every pair's and key's change, their figures day by
// day and the weak-pair lines' pairs. "Last 7 days" also reads the last 60
// days again for those pairs.
#include "history_fixture.h"
#include "key_stats_job.h"
#include "qt_bench_main.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace tastoro;
using namespace tastoro::bench;

int trialCount()
{
    const int asked = qEnvironmentVariableIntValue("TASTORO_BENCH_TRIALS");
    return asked > 0 ? asked : 10'000;
}

// Spread evenly over the 60 days before now.
QString twoPeriodHistory()
{
    static QTemporaryDir dir;
    static const QDateTime now = QDateTime::currentDateTimeUtc();
    static const bool built = buildHistory(dir.path(), trialCount(), [](TrialRecord& trial, int i) {
        const qint64 step = 60LL * 24 * 3600 * 1000 / trialCount();
        trial.finishedUtc = now.addMSecs(-step * (i + 1)).toString(Qt::ISODateWithMs).toStdString();
        trial.journal = journalOf(trial);
    });
    if (!built)
        qFatal("could not build the history");
    return QDir(dir.path()).filePath(TrialStore::fileName());
}

QString daysAgo(int days)
{
    return QDateTime::currentDateTimeUtc().addDays(-days).toString(Qt::ISODateWithMs);
}

void BM_ChangeAgainstPeriodBefore(benchmark::State& state)
{
    const QString database = twoPeriodHistory();
    const bool week = state.range(0) == 7;
    for (auto _ : state) {
        KeptTrialsChoice choice;
        choice.compare = true;
        choice.finishedSinceUtc = daysAgo(week ? 7 : 30);
        choice.previousSinceUtc = daysAgo(week ? 14 : 60);
        if (week) {
            choice.monthSinceUtc = daysAgo(30);
            choice.monthBeforeSinceUtc = daysAgo(60);
        }
        const std::shared_ptr<const KeyStatsResult> result = readKeyStats(database, choice);
        if (!result || result->trials + result->previousTrials == 0)
            state.SkipWithError("nothing read");
        benchmark::DoNotOptimize(result);
        state.counters["trials"] = static_cast<double>(result ? result->trials + result->previousTrials : 0);
    }
}
BENCHMARK(BM_ChangeAgainstPeriodBefore)->Arg(30)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same trials counted without the comparison, as before it.
void BM_FiguresWithoutChange(benchmark::State& state)
{
    const QString database = twoPeriodHistory();
    for (auto _ : state) {
        KeptTrialsChoice choice;
        choice.finishedSinceUtc = daysAgo(60);
        benchmark::DoNotOptimize(readKeyStats(database, choice));
    }
}
BENCHMARK(BM_FiguresWithoutChange)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TASTORO_QT_BENCHMARK_MAIN()
