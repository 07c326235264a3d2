// Word lines from a list the size of the Russian hunspell dictionary
// (146,000 words): one line for ten weak pairs, one drawn evenly, a drill
// line for a chosen pair or key (also with the list split as the real one
// is, 4,500 common words and the rest), and the one-time index of the list. The list is made up here from syllables, so
// the figure does not depend on what is installed; with TASTORO_DIC naming a
// Russian .dic file the same line is timed on its words as well.
#include "drill_line.h"
#include "random_line.h"
#include "word_line.h"
#include "word_lists.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_set>

namespace {

using namespace tastoro;
using namespace tastoro::wordlines;

constexpr std::size_t ListSize = 146'000;

std::vector<std::u32string> madeUpWords()
{
    static constexpr std::u32string_view consonants = U"бвгджзклмнпрстфхцчшщ";
    static constexpr std::u32string_view vowels = U"аеёиоуыэюя";
    static constexpr std::u32string_view endings = U"йьтнскм";
    RandomDrawSource draws;
    draws.reseed(146);
    const auto pick = [&draws](std::u32string_view from) {
        return from[static_cast<std::size_t>(draws.draw(static_cast<int>(from.size())))];
    };
    std::unordered_set<std::u32string> seen;
    std::vector<std::u32string> words;
    while (words.size() < ListSize) {
        std::u32string word;
        const int syllables = 1 + draws.draw(5);
        for (int s = 0; s < syllables; ++s) {
            if (draws.draw(4) != 0)
                word += pick(consonants);
            word += pick(vowels);
        }
        if (draws.draw(2) == 0)
            word += pick(endings);
        if (seen.insert(word).second)
            words.push_back(word);
    }
    return words;
}

const std::vector<std::u32string> weakPairs{U"жд", U"ц ", U"шк", U" э", U"хо", U"ще", U"ль", U"ры", U"зд", U"ю "};

const WordIndex& madeUpIndex()
{
    static const WordIndex index(madeUpWords(), Script::Cyrillic);
    return index;
}

void lines(benchmark::State& state, const WordIndex& index, const std::vector<std::u32string>& pairs)
{
    RandomDrawSource source;
    source.reseed(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(makeWordLine(index, pairs, source));
    state.SetItemsProcessed(state.iterations());
}

void BM_WordLineWeakPairs(benchmark::State& state)
{
    lines(state, madeUpIndex(), weakPairs);
}
BENCHMARK(BM_WordLineWeakPairs)->Unit(benchmark::kMicrosecond);

void BM_WordLineEven(benchmark::State& state)
{
    lines(state, madeUpIndex(), {});
}
BENCHMARK(BM_WordLineEven)->Unit(benchmark::kMicrosecond);

const WordPool& madeUpPool()
{
    static const WordPool pool(madeUpWords(), {}, Script::Cyrillic);
    return pool;
}

// The first 4,500 words common, as many as Russian has, the rest rarer.
const WordPool& splitPool()
{
    static const WordPool pool = [] {
        const std::vector<std::u32string> words = madeUpWords();
        return WordPool({words.begin(), words.begin() + 4500}, words, Script::Cyrillic);
    }();
    return pool;
}

// The made-up words are syllables: a common pair, a rare one, a key and a
// word start.
const std::u32string drillTargets[] = {U"ка", U"щю", U"щ", U" э"};

void drills(benchmark::State& state, const WordPool& pool)
{
    const std::u32string& target = drillTargets[static_cast<std::size_t>(state.range(0))];
    RandomDrawSource source;
    source.reseed(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(makeDrillLine(pool, target, source));
    state.SetItemsProcessed(state.iterations());
}

void BM_DrillLine(benchmark::State& state)
{
    drills(state, madeUpPool());
}
BENCHMARK(BM_DrillLine)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_DrillLineCommonFirst(benchmark::State& state)
{
    drills(state, splitPool());
}
BENCHMARK(BM_DrillLineCommonFirst)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_IndexWordList(benchmark::State& state)
{
    const std::vector<std::u32string> words = madeUpWords();
    for (auto _ : state)
        benchmark::DoNotOptimize(WordIndex(words, Script::Cyrillic));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(words.size()));
}
BENCHMARK(BM_IndexWordList)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<WordIndex> dictionary;
    std::unique_ptr<WordPool> dictionaryPool;
    if (const char* path = std::getenv("TASTORO_DIC")) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        const std::vector<std::u32string> words = readDictionaryWords(text.str(), Script::Cyrillic);
        dictionary = std::make_unique<WordIndex>(words, Script::Cyrillic);
        dictionaryPool = std::make_unique<WordPool>(words, std::vector<std::u32string>{}, Script::Cyrillic);
        benchmark::RegisterBenchmark("BM_WordLineWeakPairs/dictionary", [&](benchmark::State& state) {
            lines(state, *dictionary, weakPairs);
        })->Unit(benchmark::kMicrosecond);
        for (const std::u32string target : {U"ст", U"жд", U"щ", U" э"})
            benchmark::RegisterBenchmark("BM_DrillLine/dictionary", [&, target](benchmark::State& state) {
                RandomDrawSource source;
                source.reseed(1);
                for (auto _ : state)
                    benchmark::DoNotOptimize(makeDrillLine(*dictionaryPool, target, source));
            })->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
