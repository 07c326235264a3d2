// Export of every trial to CSV, alone (no window): a history of 100,000
// trials of 60 characters with their journals (TASTORO_BENCH_TRIALS for
// another count), built once per run. Reported: the time, the file's size,
// the rate in rows, and the peak memory above that before the export.
#include "csv_export_file.h"
#include "history_fixture.h"
#include "qt_bench_main.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace tastoro;
using namespace tastoro::bench;

QString journalledHistory()
{
    static QTemporaryDir dir;
    static const bool built
        = buildHistory(dir.path(), historySize(), [](TrialRecord& trial, int) { trial.journal = journalOf(trial); });
    if (!built)
        qFatal("could not build the history");
    return QDir(dir.path()).filePath(TrialStore::fileName());
}

void BM_ExportAllToFile(benchmark::State& state)
{
    const QString database = journalledHistory();
    QTemporaryDir out;
    const QString csv = out.filePath(QStringLiteral("all.csv"));
    for (auto _ : state) {
        const double before = memoryMb("VmRSS:");
        restartPeakMemory();
        TaskProgress progress;
        const ExportOutcome outcome = exportTrialsCsv(database, std::nullopt, csv, progress);
        if (outcome.result != ExportOutcome::Written || outcome.exported != historySize())
            state.SkipWithError("export failed");
        state.counters["peak_over_MB"] = memoryMb("VmHWM:") - before;
    }
    state.counters["csv_MB"] = static_cast<double>(QFileInfo(csv).size()) / 1e6;
    state.counters["rows"]
        = benchmark::Counter(static_cast<double>(historySize()) * 59, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ExportAllToFile)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TASTORO_QT_BENCHMARK_MAIN()
