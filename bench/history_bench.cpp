// The trial history: saving a finished trial (one transaction), and opening
// the history window over 10,000 kept trials until it is painted.
#include "history_service.h"
#include "history_window.h"
#include "qt_bench_main.h"
#include "replay.h"
#include "trial_store.h"
#include "trials_model.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace tastoro;

TrialRecord trialOf(int length, int seed)
{
    TrialRecord r;
    r.finishedUtc = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC).addSecs(seed * 97LL).toString(Qt::ISODateWithMs).toStdString();
    for (int i = 0; i < length; ++i) {
        r.line += static_cast<char32_t>(U'а' + (i + seed) % 32);
        if (i > 0)
            r.intervalsMs.push_back(90 + (i * 7919 + seed * 31) % 240);
    }
    return r;
}

// A journal as real typing leaves it: holds, an overlap now and then, and a
// refusal every twentieth character.
KeystrokeJournal journalOf(const TrialRecord& trial)
{
    KeystrokeJournal j;
    for (std::size_t i = 0; i < trial.line.size(); ++i)
        j.keys.push_back({i ? TimeSource::EventStamp : TimeSource::Clock, 60 + static_cast<std::int64_t>(i % 50),
                          i % 7 == 0});
    for (std::size_t i = 20; i < trial.line.size(); i += 20)
        j.refusals.push_back({static_cast<std::int32_t>(i), trial.line[i], U'x', static_cast<std::int64_t>(i) * 150});
    return j;
}

// range(1): with the keystroke journal (1) or without (0).
void BM_SaveTrial(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    TrialStore store(dir.path());
    store.save(trialOf(2, 0));  // the file is open and prepared before timing
    // As the window hands it over: with the figures the engine has just
    // computed, so only the writing is timed.
    TrialRecord trial = trialOf(length, 1);
    trial.figures = replayFigures(trial.line, trial.intervalsMs);
    if (state.range(1))
        trial.journal = journalOf(trial);
    for (auto _ : state) {
        if (!store.save(trial))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveTrial)->ArgsProduct({{60, 100'000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_OpenHistoryWindow(benchmark::State& state)
{
    const int trials = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    {
        TrialStore store(dir.path());
        for (int i = 0; i < trials; ++i)
            store.enqueue(trialOf(60, i));  // replayed for their figures as they are written
        if (!store.retry())
            state.SkipWithError("could not fill the history");
    }
    for (auto _ : state) {
        // From nothing open to the window painted: the file opened and
        // checked, the list read, the charts built, the visible rows replayed.
        HistoryService history(dir.path());
        HistoryWindow* window = history.showWindow();
        window->repaint();
        state.PauseTiming();
        if (window->model()->rowCount() != trials)
            state.SkipWithError("rows missing");
        window->close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenHistoryWindow)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace

TASTORO_QT_BENCHMARK_MAIN()
