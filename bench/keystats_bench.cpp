// The figures per key and per pair over a large history: 10,000 trials of
// 60 characters, each with its journal (about 600,000 intervals), as the
// history window asks for them.
#include "daily_figures.h"
#include "key_figures.h"
#include "period_change.h"
#include "timing_step.h"
#include "weakness.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using namespace tastoro;

// Each trial gets `length` characters, `length - 1` intervals and one journal key per character.
// The day is not set here; benchmarks that count by day set it themselves.
std::vector<KeptTrial> history(std::size_t trials, std::size_t length)
{
    // The fixed seed gives the same trials on every run, so timings of different builds are taken
    // over the same data.
    std::mt19937 random(2024);
    // Both ends are included: 0 to 31 give the letters а to я, and 32 stands for the space.
    std::uniform_int_distribution<int> letter(0, 32);
    // The median is e^5.2, about 181 ms; the logarithm's spread of 0.45 gives a longer tail of
    // slow intervals than of fast ones.
    std::lognormal_distribution<double> interval(5.2, 0.45);  // about 180 ms
    std::uniform_int_distribution<std::int64_t> hold(60, 160);
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<KeptTrial> kept(trials);
    for (KeptTrial& trial : kept) {
        for (std::size_t i = 0; i < length; ++i) {
            const int l = letter(random);
            trial.line += l == 32 ? U' ' : static_cast<char32_t>(U'а' + l);
        }
        KeystrokeJournal journal;
        journal.keys.resize(length);
        for (std::size_t i = 0; i < length; ++i) {
            journal.keys[i].source = TimeSource::EventStamp;
            journal.keys[i].holdMs = hold(random);
            // An interval ends at character i, so the first character has none: 60 characters
            // leave 59 intervals.
            if (i > 0) {
                // One interval in a hundred is a pause.
                trial.intervalsMs.push_back(percent(random) == 0 ? 4000 : static_cast<std::int64_t>(interval(random)));
                if (percent(random) < 3)
                    journal.refusals.push_back({static_cast<std::int32_t>(i), trial.line[i], U'ы', 0});
            }
        }
        trial.journal = std::move(journal);
    }
    return kept;
}

void BM_KeyStats(benchmark::State& state)
{
    // Built before the loop, so that making the trials is not timed.
    const std::vector<KeptTrial> trials = history(static_cast<std::size_t>(state.range(0)), 60);
    for (auto _ : state) {
        const KeyStats stats = computeKeyStats(trials);
        benchmark::DoNotOptimize(rankPairs(stats));
    }
    // Items are intervals, 59 to a trial: 10,000 trials count as 590,000 per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 59);
}
BENCHMARK(BM_KeyStats)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The history window's comparison: both periods, the changes and every
// pair and key day by day, trials spread over 60 days.
void BM_ChangeAndDays(benchmark::State& state)
{
    std::vector<KeptTrial> trials = history(static_cast<std::size_t>(state.range(0)), 60);
    // Multiplying before dividing keeps the integer quotient from staying 0. With 10,000 trials, 0
    // to 166 fall on day 20000, trial 167 on 20001 and the last on 20059.
    for (std::size_t i = 0; i < trials.size(); ++i)
        trials[i].day = 20000 + static_cast<std::int32_t>(i * 60 / trials.size());
    const std::span<const KeptTrial> all(trials);
    // With 10,000 trials the cut at 5,000 is also a day boundary: 5,000 * 60 / 10,000 = 30, so the
    // later period starts on day 20030.
    const std::size_t half = trials.size() / 2;
    for (auto _ : state) {
        const KeyStats before = computeKeyStats(all.first(half));
        const KeyStats now = computeKeyStats(all.subspan(half));
        benchmark::DoNotOptimize(pairChanges(now, &before));
        benchmark::DoNotOptimize(keyChanges(now, &before));
        benchmark::DoNotOptimize(computeDailyFigures(all));
    }
}
BENCHMARK(BM_ChangeAndDays)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_DailyFigures(benchmark::State& state)
{
    std::vector<KeptTrial> trials = history(static_cast<std::size_t>(state.range(0)), 60);
    for (std::size_t i = 0; i < trials.size(); ++i)
        trials[i].day = 20000 + static_cast<std::int32_t>(i * 60 / trials.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(computeDailyFigures(trials));
}
BENCHMARK(BM_DailyFigures)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_TimingSteps(benchmark::State& state)
{
    // One iteration goes through all 10,000 trials, so the time reported is for the whole history,
    // not for one call.
    const std::vector<KeptTrial> trials = history(10'000, 60);
    for (auto _ : state) {
        for (const KeptTrial& trial : trials)
            benchmark::DoNotOptimize(timingStepMs(trial.intervalsMs));
    }
}
BENCHMARK(BM_TimingSteps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
