// The typing engine alone: one accepted keystroke, and the completion of a
// trial (statistics and table texts) for growing line lengths.
#include "typing_trial.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tastoro;

std::u32string lineOf(int length)
{
    std::u32string line;
    for (int i = 0; i < length; ++i)
        line += static_cast<char32_t>(U'а' + i % 32);  // Cyrillic: multi-byte in the table
    return line;
}

void BM_AcceptedKeystroke(benchmark::State& state)
{
    const std::u32string line = lineOf(1'000'000);
    TypingTrial trial;
    keyDown(trial, line);
    ClockMs now = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        if (next == line.size()) {
            state.PauseTiming();
            abandon(trial);
            keyDown(trial, line);
            next = 0;
            state.ResumeTiming();
        }
        now += 137;
        benchmark::DoNotOptimize(keyPress(trial, line[next++], {now, static_cast<std::uint32_t>(now)}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AcceptedKeystroke)->Unit(benchmark::kNanosecond);

void BM_RefusedKeystroke(benchmark::State& state)
{
    TypingTrial trial;
    keyDown(trial, U"ab");
    std::size_t refused = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(keyPress(trial, U'x', {}));
        // Each refusal is noted in the journal; a trial holds a few of them,
        // not millions, so the note is timed as a trial makes it.
        if (++refused % 4096 == 0)
            trial.Journal.refusals.clear();
    }
}
BENCHMARK(BM_RefusedKeystroke)->Unit(benchmark::kNanosecond);

// Completion: the key-up after the last character, with every figure and
// all 2 x (n - 1) table lines written.
void BM_Completion(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    const std::u32string line = lineOf(length);
    TypingTrial trial;
    for (auto _ : state) {
        state.PauseTiming();
        keyDown(trial, line);
        ClockMs now = 0;
        for (char32_t c : line) {
            now += 90 + (now * 7) % 120;  // uneven intervals
            keyPress(trial, c, {now, std::nullopt});
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(keyUp(trial, ","));
    }
    state.SetComplexityN(length);
}
BENCHMARK(BM_Completion)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
