// The trial history at scale: a history of 100,000 trials of 60 characters
// (TASTORO_BENCH_TRIALS for another count), built once per run.
//
// Reported as counters: the longest time the main window stops answering
// after a trial ends (the history window never opened, opened and closed,
// open with every row selected), Ctrl+H until the window is painted with
// one trial of a million characters among the rest, export of all to CSV
// with its peak memory, Ctrl+L over a month of trials with their journals,
// type-ahead, sorting and deleting in the list.
#include "Unit1.h"
#include "csv_export_file.h"
#include "history_fixture.h"
#include "history_window.h"
#include "qt_bench_main.h"
#include "rhythm_chart.h"
#include "trials_model.h"
#include "windowed_history.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace tastoro;
using namespace tastoro::bench;

// The large history, built at first use; each benchmark works on a copy.
QString largeHistory()
{
    static QTemporaryDir dir;
    static const bool built = buildHistory(dir.path(), historySize());
    if (!built)
        qFatal("could not build the history");
    return dir.path();
}

std::unique_ptr<QTemporaryDir> copyOfLargeHistory()
{
    auto dir = std::make_unique<QTemporaryDir>();
    QFile::copy(QDir(largeHistory()).filePath(TrialStore::fileName()), dir->filePath(TrialStore::fileName()));
    return dir;
}

// The same with one more trial, of a million characters, the newest.
std::unique_ptr<QTemporaryDir> largeHistoryWithALongTrial()
{
    auto dir = copyOfLargeHistory();
    TrialStore store(dir->path());
    TrialRecord longest = trialOf(1'000'000, historySize() + 1);
    longest.figures = replayFigures(longest.line, longest.intervalsMs);
    if (!store.save(std::move(longest)))
        qFatal("could not add the long trial");
    return dir;
}

// Trials with their journals, all finished over the last 23 days, 20 s
// apart: every one counts for the weak pairs of Ctrl+L.
QString recentHistory()
{
    static QTemporaryDir dir;
    static const QDateTime now = QDateTime::currentDateTimeUtc();
    static const bool built = buildHistory(dir.path(), historySize(), [](TrialRecord& trial, int i) {
        trial.finishedUtc = now.addSecs(-20LL * (historySize() - i)).toString(Qt::ISODateWithMs).toStdString();
        trial.journal = journalOf(trial);
    });
    if (!built)
        qFatal("could not build the recent history");
    return dir.path();
}

// Passes trials on to the service and counts them, so the benchmark knows
// when the hand-over has happened.
class CountingHistory : public TrialHistory {
public:
    explicit CountingHistory(WindowedHistory& inner) : inner_(inner) {}
    void record(TrialRecord trial) override
    {
        ++recorded;
        inner_.record(std::move(trial));
    }
    void openWindow(QWidget* owner) override { inner_.openWindow(owner); }
    void showRhythm(const TrialRecord& trial, QWidget* owner) override { inner_.showRhythm(trial, owner); }
    void weakestPairs(int count, QObject* context, PairsReply done) override
    {
        inner_.weakestPairs(count, context, std::move(done));
    }
    void setCurrentProfile(std::int64_t id) override { inner_.setCurrentProfile(id); }
    void profiles(QObject* context, ProfilesReply done) override { inner_.profiles(context, std::move(done)); }
    void addProfile(const QString& name, QObject* context, ProfileEditReply done) override
    {
        inner_.addProfile(name, context, std::move(done));
    }
    void renameProfile(std::int64_t id, const QString& name, QObject* context, ProfileEditReply done) override
    {
        inner_.renameProfile(id, name, context, std::move(done));
    }
    void deleteProfile(std::int64_t id, std::optional<std::int64_t> moveTo, QObject* context,
                       ProfileEditReply done) override
    {
        inner_.deleteProfile(id, moveTo, context, std::move(done));
    }
    void recentSteps(std::int64_t profile, int days, QObject* context, StepsReply done) override
    {
        inner_.recentSteps(profile, days, context, std::move(done));
    }
    void typistTempo(QObject* context, TempoReply done) override { inner_.typistTempo(context, std::move(done)); }
    void setCoachOn(bool on) override { inner_.setCoachOn(on); }
    void setListener(TrialHistoryListener* listener) override { inner_.setListener(listener); }
    int recorded = 0;

private:
    WindowedHistory& inner_;
};

struct MainWindow {
    ClockMs now = 0;
    std::shared_ptr<CountingHistory> counting;
    std::unique_ptr<TForm1> form;

    explicit MainWindow(WindowedHistory& history) : counting(std::make_shared<CountingHistory>(history))
    {
        FormServices services = FormServices::system();
        services.clock = [this] { return now += 90 + (now * 7) % 120; };
        services.history = counting;
        services.dataFolder.clear();  // the word lines come from the dictionaries, not a text of one's own
        form = std::make_unique<TForm1>(std::move(services));
        form->show();
        QApplication::processEvents();
    }

    // A 60-character trial through the window's handlers, to its key-up.
    void typeTrial()
    {
        QString line;
        for (int i = 0; i < 60; ++i)
            line += QChar(u'а' + (i * 7) % 32);
        form->Edit1->setText(line);
        form->Edit2KeyDown();
        for (uint c : line.toUcs4()) {
            char32_t key = c;
            form->Edit2KeyPress(key);
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("а"));
        QApplication::sendEvent(form->Edit2, &release);
    }
};

bool loaded(HistoryWindow* window, int rows)
{
    return !window->busy() && window->model()->rowCount() == rows;
}

// Mode 0: the history window never opened; 1: opened and closed; 2: open,
// every row selected. Two trials each: the first also opens the file.
void BM_MainWindowStallAfterTrial(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto dir = copyOfLargeHistory();
        WindowedHistory history(dir->path());
        MainWindow main(history);
        const int rows = historySize();
        HistoryWindow* window = nullptr;
        if (mode > 0) {
            window = history.showWindow(main.form.get());
            longestStallMs([&] { return loaded(window, rows); });
            if (mode == 1)
                window->close();
            else
                window->findChild<QTableView*>(QStringLiteral("TrialsTable"))->selectAll();
        }
        double longest = 0;
        for (int trial = 1; trial <= 2; ++trial) {
            main.typeTrial();
            longest = std::max(longest, longestStallMs([&] {
                                   // A closed window reads its list when it opens again.
                                   return main.counting->recorded == trial && history.service().waiting() == 0
                                          && (mode != 2 || loaded(window, rows + trial));
                               }));
        }
        state.SetIterationTime(longest / 1000);
        state.counters["stall_ms"] = longest;
    }
}
BENCHMARK(BM_MainWindowStallAfterTrial)
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CtrlHUntilPainted(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = largeHistoryWithALongTrial();
        state.ResumeTiming();
        WindowedHistory history(dir->path());
        MainWindow main(history);
        QElapsedTimer clock;
        clock.start();
        HistoryWindow* window = history.showWindow(main.form.get());
        // The newest trial, the long one, is selected: its rhythm shows too.
        auto* rhythm = window->findChild<RhythmChart*>(QStringLiteral("RhythmChart"));
        const double stall = longestStallMs(
            [&] { return loaded(window, historySize() + 1) && rhythm->barCount() == RhythmChart::maxBars; });
        window->repaint();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        state.counters["stall_ms"] = stall;
    }
}
BENCHMARK(BM_CtrlHUntilPainted)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ExportAll(benchmark::State& state)
{
    for (auto _ : state) {
        auto dir = copyOfLargeHistory();
        WindowedHistory history(dir->path());
        MainWindow main(history);
        HistoryWindow* window = history.showWindow(main.form.get());
        longestStallMs([&] { return loaded(window, historySize()); });
        const QString csv = dir->filePath(QStringLiteral("all.csv"));
        window->chooseExportFile = [&](QWidget*, const QString&) { return csv; };
        const double before = memoryMb("VmRSS:");
        restartPeakMemory();
        QElapsedTimer clock;
        clock.start();
        window->exportAll();
        const double stall = longestStallMs([&] { return !window->busy(); }, 600'000);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        state.counters["stall_ms"] = stall;
        state.counters["peak_over_MB"] = memoryMb("VmHWM:") - before;
        state.counters["csv_MB"] = static_cast<double>(QFileInfo(csv).size()) / 1e6;
    }
}
BENCHMARK(BM_ExportAll)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Ctrl+L over a month of trials: from the key until the line is in the
// yellow box, twice; the first also opens the file and indexes the
// dictionary. The window must go on answering all the while.
void BM_CtrlLWeakLine(benchmark::State& state)
{
    for (auto _ : state) {
        WindowedHistory history(recentHistory());
        MainWindow main(history);
        double stall = 0;
        double stallAt = 0;
        double untilLineMs[2] = {};
        for (double& untilLine : untilLineMs) {
            const QString before = QStringLiteral("xyz");
            main.form->Edit1->setText(before);
            QElapsedTimer clock;
            clock.start();
            main.form->WeakLineItemClick();  // what Ctrl+L triggers
            untilLine = -1;
            double endedAt = 0;
            const double longest = longestStallMs(
                [&] {
                if (untilLine < 0 && main.form->Edit1->text() != before)
                    untilLine = static_cast<double>(clock.nsecsElapsed()) / 1e6;
                return untilLine >= 0;
                },
                60'000, &endedAt);
            if (longest > stall) {
                stall = longest;
                stallAt = endedAt - longest;
            }
            if (untilLine < 0)
                state.SkipWithError("no line came");
        }
        state.SetIterationTime(untilLineMs[0] / 1000);
        state.counters["stall_ms"] = stall;
        state.counters["stall_at_ms"] = stallAt;  // after the Ctrl+L it followed
        state.counters["again_ms"] = untilLineMs[1];
    }
}
BENCHMARK(BM_CtrlLWeakLine)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Type-ahead of a letter no line begins with: the whole list is searched.
void BM_TypeAhead(benchmark::State& state)
{
    WindowedHistory history(largeHistory());
    HistoryWindow* window = history.showWindow();
    longestStallMs([&] { return loaded(window, historySize()); });
    auto* table = window->findChild<QTableView*>(QStringLiteral("TrialsTable"));
    for (auto _ : state) {
        table->keyboardSearch(QStringLiteral("ъъ"));
        state.PauseTiming();
        // Past the type-ahead interval, each search starts afresh.
        QTest::qWait(QApplication::keyboardInputInterval() + 10);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypeAhead)->Iterations(20)->Unit(benchmark::kMillisecond);

// A click on a column heading, on the window's thread.
void BM_SortByColumn(benchmark::State& state)
{
    WindowedHistory history(largeHistory());
    HistoryWindow* window = history.showWindow();
    longestStallMs([&] { return loaded(window, historySize()); });
    auto* table = window->findChild<QTableView*>(QStringLiteral("TrialsTable"));
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        table->sortByColumn(static_cast<int>(state.range(0)), order);
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
}
BENCHMARK(BM_SortByColumn)
    ->Arg(TrialsModel::Finished)
    ->Arg(TrialsModel::LineStart)
    ->Arg(TrialsModel::Speed)
    ->Unit(benchmark::kMillisecond);

// Every row selected and deleted, as Ctrl+A and Delete do.
void BM_DeleteSelected(benchmark::State& state)
{
    for (auto _ : state) {
        auto dir = copyOfLargeHistory();
        WindowedHistory history(dir->path());
        HistoryWindow* window = history.showWindow();
        longestStallMs([&] { return loaded(window, historySize()); });
        window->confirm = [](QWidget*, const QString&) { return true; };
        QElapsedTimer clock;
        clock.start();
        window->findChild<QTableView*>(QStringLiteral("TrialsTable"))->selectAll();
        window->deleteSelected();
        const double stall = longestStallMs([&] { return loaded(window, 0); }, 600'000);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        state.counters["stall_ms"] = stall;
    }
}
BENCHMARK(BM_DeleteSelected)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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

}  // namespace

TASTORO_QT_BENCHMARK_MAIN()
