// The figures per key and per pair, from small hand-made histories.
#include "key_figures.h"
#include "kept_trials.h"
#include "weakness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tastoro {
namespace {

using testing_support::journalled;
using testing_support::plain;

// Marks a figure that has nothing to be computed from, such as the median of a pair without clean
// intervals. NaN is unequal even to itself, so compare it through expectSame.
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

// Filled by position in the tables below, so the order of the fields matters. In each row typed is
// the sum of clean, errors and pauses: an interval falls into exactly one of the three, and a
// pause that holds a refusal counts as a pause.
struct Timing {
    std::int64_t typed, clean, errors, pauses;
    // Unevenness is the median distance from the median, as a percentage of that median. For 100,
    // 110, 120, 130, 140 and 400 the median is 125, the distances are 25, 15, 5, 5, 15 and 275
    // with a median of 15, and 15 / 125 gives 12. The single 400 hardly matters. A zero median
    // gives NaN.
    double medianMs, unevennessPct, errorRate;
    // True by default because most rows have fewer than five clean intervals; a row with five or
    // more must say false.
    bool tooLittleData = true;
};

struct KeyExpected {
    char32_t character;
    Timing timing;
    // Both come from trials with a usable journal. The first counts the places where the character
    // was due, including the start of a line, which ends no interval: in "holds", 'a' is due three
    // times in "aba" and "ab" but typed is only 1.
    std::int64_t expected = 0, refusals = 0;
    // Most frequent first, ties in code point order, and no more than three. With 'v' typed twice
    // and 'm', 'n' and 'z' once each, 'z' drops out, while the refusals still add up to 5.
    std::vector<Substitute> substitutes = {};
    double medianHoldMs = Nan;
};

struct PairExpected {
    char32_t first, second;
    Timing timing;
    // The intervals that could have shown an error, and so the divisor of the pair's error rate:
    // those from a usable journal that are not pauses.
    std::int64_t checked = 0;
};

void expectSame(double actual, double expected, const char* what)
{
    // EXPECT_NEAR fails whenever one side is NaN, so an expected NaN needs its own branch.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what << " is " << actual << ", expected NaN";
    else
        EXPECT_NEAR(actual, expected, 1e-9) << what;
}

void expectTiming(const TimingFigures& actual, const Timing& expected)
{
    EXPECT_EQ(actual.typed, expected.typed);
    EXPECT_EQ(actual.clean, expected.clean);
    EXPECT_EQ(actual.errors, expected.errors);
    EXPECT_EQ(actual.pauses, expected.pauses);
    expectSame(actual.medianMs, expected.medianMs, "median");
    expectSame(actual.unevennessPct, expected.unevennessPct, "unevenness");
    expectSame(actual.errorRate, expected.errorRate, "error rate");
    EXPECT_EQ(actual.tooLittleData, expected.tooLittleData);
}

// The result points into the stats passed in and is valid only as long as they are. Null means the
// character has no entry at all, which one test below expects.
const KeyFigures* findKey(const KeyStats& stats, char32_t c)
{
    for (const KeyFigures& key : stats.keys) {
        if (key.character == c)
            return &key;
    }
    return nullptr;
}

const PairFigures* findPair(const KeyStats& stats, char32_t first, char32_t second)
{
    for (const PairFigures& pair : stats.pairs) {
        if (pair.first == first && pair.second == second)
            return &pair;
    }
    return nullptr;
}

void expectKey(const KeyStats& stats, const KeyExpected& expected)
{
    SCOPED_TRACE(testing::Message() << "key U+" << std::hex << static_cast<std::uint32_t>(expected.character));
    const KeyFigures* key = findKey(stats, expected.character);
    // A failed ASSERT leaves only this helper, so the caller goes on to its next key.
    ASSERT_NE(key, nullptr);
    expectTiming(key->timing, expected.timing);
    EXPECT_EQ(key->expected, expected.expected);
    EXPECT_EQ(key->refusals, expected.refusals);
    // The sizes must agree before the loop indexes both lists; the loop then checks the order as
    // well as the counts.
    ASSERT_EQ(key->substitutes.size(), expected.substitutes.size());
    for (std::size_t i = 0; i < expected.substitutes.size(); ++i) {
        EXPECT_EQ(key->substitutes[i].typed, expected.substitutes[i].typed) << i;
        EXPECT_EQ(key->substitutes[i].count, expected.substitutes[i].count) << i;
    }
    expectSame(key->medianHoldMs, expected.medianHoldMs, "hold");
}

void expectPair(const KeyStats& stats, const PairExpected& expected)
{
    // std::hex stays set on the stream, so the second code point is printed in hexadecimal too.
    SCOPED_TRACE(testing::Message() << "pair U+" << std::hex << static_cast<std::uint32_t>(expected.first) << " U+"
                                    << static_cast<std::uint32_t>(expected.second));
    const PairFigures* pair = findPair(stats, expected.first, expected.second);
    ASSERT_NE(pair, nullptr);
    expectTiming(pair->timing, expected.timing);
    EXPECT_EQ(pair->checked, expected.checked);
}

struct FiguresCase {
    const char* name;
    std::vector<KeptTrial> trials;
    std::size_t keyCount, pairCount;
    // The median over the clean intervals of all pairs together: 100, 120 and 140 in
    // "withoutJournal" give 120.
    double typistMedianMs;
    std::vector<KeyExpected> keys;  // the keys and pairs checked; others may exist
    std::vector<PairExpected> pairs;
    std::int64_t trialsSkipped = 0, journalsIgnored = 0;
};

void PrintTo(const FiguresCase& c, std::ostream* os)
{
    *os << c.name;
}

// In "recordsThatDoNotFit" three trials are skipped: one interval too many, no interval at all,
// and a negative one. Four more lose only their journal: one key entry for two characters, a
// refusal expecting 'z' where the line has 'b', a negative hold, and a hold over the longest
// allowed. Their intervals 150, 250, 350 and 450 still count, giving a median of 300, but the
// error rate is NaN as nothing was checked.
const FiguresCase FiguresCases[] = {
    {"withoutJournal",
     {plain(U"abab", {100, 120, 140})},
     2,
     2,
     120,
     {{U'a', {1, 1, 0, 0, 120, 0, Nan}}, {U'b', {2, 2, 0, 0, 120, 100.0 * 20 / 120, Nan}}},
     {{U'a', U'b', {2, 2, 0, 0, 120, 100.0 * 20 / 120, Nan}}, {U'b', U'a', {1, 1, 0, 0, 120, 0, Nan}}}},
    // The refused 'x' lies inside the interval that ends at 'c'.
    {"slipHoldsTheInterval",
     {journalled(U"abc", {100, 200}, {{2, U'x'}})},
     3,
     2,
     100,
     {{U'a', {0, 0, 0, 0, Nan, Nan, 0}, 1, 0},
      {U'b', {1, 1, 0, 0, 100, 0, 0}, 1, 0},
      {U'c', {1, 0, 1, 0, Nan, Nan, 1}, 1, 1, {{U'x', 1}}}},
     {{U'a', U'b', {1, 1, 0, 0, 100, 0, 0}, 1}, {U'b', U'c', {1, 0, 1, 0, Nan, Nan, 1}, 1}}},
    // Two refusals in one place are two errors of the key but one of the
    // pair; a slip on the first character holds no interval.
    {"missedTwiceAndAtTheStart",
     {journalled(U"abc", {100, 200}, {{0, U'q'}, {2, U'x'}, {2, U'v'}})},
     3,
     2,
     100,
     {{U'a', {0, 0, 0, 0, Nan, Nan, 1}, 1, 1, {{U'q', 1}}},
      {U'c', {1, 0, 1, 0, Nan, Nan, 2}, 1, 2, {{U'v', 1}, {U'x', 1}}}},
     {{U'a', U'b', {1, 1, 0, 0, 100, 0, 0}, 1}, {U'b', U'c', {1, 0, 1, 0, Nan, Nan, 1}, 1}}},
    {"substitutesMostOftenFirst",
     {journalled(U"ab", {100}, {{1, U'n'}, {1, U'v'}}), journalled(U"ab", {100}, {{1, U'v'}}),
      journalled(U"ab", {100}, {{1, U'z'}, {1, U'm'}})},
     2,
     1,
     Nan,
     {{U'b', {3, 0, 3, 0, Nan, Nan, 5.0 / 3}, 3, 5, {{U'v', 2}, {U'm', 1}, {U'n', 1}}}},
     {{U'a', U'b', {3, 0, 3, 0, Nan, Nan, 1}, 3}}},
    // Only trials with a journal can show an error, so only they are asked.
    {"journalledTrialsAloneCountForErrors",
     {journalled(U"ab", {100}, {{1, U'q'}}), plain(U"ab", {200})},
     2,
     1,
     200,
     {{U'b', {2, 1, 1, 0, 200, 0, 1}, 1, 1, {{U'q', 1}}}},
     {{U'a', U'b', {2, 1, 1, 0, 200, 0, 1}, 1}}},
    {"holds",
     {journalled(U"aba", {100, 100}, {}, {80, 90, 120}), journalled(U"ab", {100}, {}, {std::nullopt, 70})},
     2,
     2,
     100,
     {{U'a', {1, 1, 0, 0, 100, 0, 0}, 3, 0, {}, 100}, {U'b', {2, 2, 0, 0, 100, 0, 0}, 2, 0, {}, 80}},
     {}},
    {"evenCountEnoughData",
     {plain(U"ab", {100}), plain(U"ab", {110}), plain(U"ab", {400}), plain(U"ab", {120}), plain(U"ab", {130}),
      plain(U"ab", {140})},
     2,
     1,
     125,
     {{U'b', {6, 6, 0, 0, 125, 12, Nan, false}}},
     {{U'a', U'b', {6, 6, 0, 0, 125, 12, Nan, false}}}},
    {"spaceAndCyrillic",
     {plain(U"я б", {150, 90})},
     3,
     2,
     120,
     {{U' ', {1, 1, 0, 0, 150, 0, Nan}}},
     {{U'я', U' ', {1, 1, 0, 0, 150, 0, Nan}}, {U' ', U'б', {1, 1, 0, 0, 90, 0, Nan}}}},
    {"zeroMedianHasNoUnevenness", {plain(U"abb", {0, 0})}, 2, 2, 0, {{U'b', {2, 2, 0, 0, 0, Nan, Nan}}}, {}},
    // Records that do not fit are left out (the intervals) or read as if
    // the trial had no journal.
    {"recordsThatDoNotFit",
     {plain(U"ab", {100, 200}), plain(U"a", {}), plain(U"ab", {-5}),
      KeptTrial{U"ab", {150}, KeystrokeJournal{{JournalKey{}}, {}}},
      KeptTrial{U"ab", {250}, KeystrokeJournal{{JournalKey{}, JournalKey{}}, {{1, U'z', U'x', 0}}}},
      KeptTrial{U"ab", {350}, KeystrokeJournal{{JournalKey{}, JournalKey{TimeSource::Clock, -1, false}}, {}}},
      KeptTrial{
          U"ab", {450}, KeystrokeJournal{{JournalKey{TimeSource::Clock, LongestHoldMs + 1, false}, JournalKey{}}, {}}}},
     2,
     1,
     300,
     {{U'b', {4, 4, 0, 0, 300, 100.0 / 3, Nan}}},
     {{U'a', U'b', {4, 4, 0, 0, 300, 100.0 / 3, Nan}}},
     3,
     4},
    {"nothing", {}, 0, 0, Nan, {}, {}},
};

class KeyFiguresTest : public testing::TestWithParam<FiguresCase> {};

TEST_P(KeyFiguresTest, PerKeyAndPerPair)
{
    const FiguresCase& c = GetParam();
    const KeyStats stats = computeKeyStats(c.trials);
    // The totals catch entries that should not exist, since the loops below look only at the keys
    // and pairs a row lists.
    EXPECT_EQ(stats.keys.size(), c.keyCount);
    EXPECT_EQ(stats.pairs.size(), c.pairCount);
    expectSame(stats.typistMedianMs, c.typistMedianMs, "typist's median");
    EXPECT_EQ(stats.trialsSkipped, c.trialsSkipped);
    EXPECT_EQ(stats.journalsIgnored, c.journalsIgnored);
    for (const KeyExpected& key : c.keys)
        expectKey(stats, key);
    for (const PairExpected& pair : c.pairs)
        expectPair(stats, pair);
}

INSTANTIATE_TEST_SUITE_P(Histories, KeyFiguresTest, testing::ValuesIn(FiguresCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The line yields the pairs "cb", "ba", "a " and " b" in that order, the reverse of the order
// expected. The space sorts before the letters.
TEST(KeyFigures, KeysAndPairsComeInCodePointOrder)
{
    const KeyStats stats = computeKeyStats(std::vector{plain(U"cba b", {100, 100, 100, 100})});
    std::u32string keys;
    for (const KeyFigures& key : stats.keys)
        keys += key.character;
    EXPECT_EQ(keys, U" abc");
    std::vector<std::u32string> pairs;
    for (const PairFigures& pair : stats.pairs)
        pairs.push_back({pair.first, pair.second});
    EXPECT_EQ(pairs, (std::vector<std::u32string>{U" b", U"a ", U"ba", U"cb"}));
}

// An interval over 3000 ms is a pause: out of speed, unevenness and error
// rate, even when it holds a refusal; 3000 ms itself is not one.
struct PauseCase {
    std::int64_t ms;
    bool slip;
    Timing pair;     // of "bc", the pair the interval ends
    double keyRate;  // the error rate of 'c'
    // The other interval is always a clean 100, so a clean 2999 gives (100 + 2999) / 2 = 1549.5,
    // while a pause or an error leaves 100 alone.
    double typistMedianMs;
};

TEST(KeyFigures, PauseRule)
{
    const PauseCase cases[] = {
        {2999, false, {1, 1, 0, 0, 2999, 0, 0}, 0, 1549.5},   {3000, false, {1, 1, 0, 0, 3000, 0, 0}, 0, 1550},
        {3001, false, {1, 0, 0, 1, Nan, Nan, Nan}, Nan, 100}, {60'000, false, {1, 0, 0, 1, Nan, Nan, Nan}, Nan, 100},
        {3000, true, {1, 0, 1, 0, Nan, Nan, 1}, 1, 100},      {3001, true, {1, 0, 0, 1, Nan, Nan, Nan}, Nan, 100},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ms << " ms" << (c.slip ? " with a slip" : ""));
        const std::vector<testing_support::Slip> slips
            = c.slip ? std::vector<testing_support::Slip>{{2, U'x'}} : std::vector<testing_support::Slip>{};
        const KeyStats stats = computeKeyStats(std::vector{journalled(U"abc", {100, c.ms}, slips)});
        // A pause is not checked for errors, so the rate has a divisor of zero and is NaN rather
        // than 0.
        expectPair(stats, {U'b', U'c', c.pair, c.pair.pauses == 0 ? 1 : 0});
        const KeyFigures* key = findKey(stats, U'c');
        ASSERT_NE(key, nullptr);
        expectSame(key->timing.errorRate, c.keyRate, "error rate of c");
        // What was typed in its place is shown, pause or not.
        EXPECT_EQ(key->substitutes.size(), c.slip ? 1u : 0u);
        expectSame(stats.typistMedianMs, c.typistMedianMs, "typist's median");
    }
}

// Fewer than 5 clean intervals is too little data, however many errors
// and pauses come with them; such a pair is not ranked.
TEST(KeyFigures, FiveCleanIntervalsAreEnough)
{
    struct Case {
        int clean, errors, pauses;
        bool tooLittleData;
    };
    // The third case has ten intervals and still too little data, because only four are clean.
    const Case cases[] = {{0, 0, 0, true}, {4, 0, 0, true}, {4, 3, 3, true}, {5, 0, 0, false}, {5, 2, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clean << " clean, " << c.errors << " errors, " << c.pauses << " pauses");
        std::vector<KeptTrial> trials;
        for (int i = 0; i < c.clean; ++i)
            trials.push_back(journalled(U"ab", {100 + i}));
        for (int i = 0; i < c.errors; ++i)
            trials.push_back(journalled(U"ab", {100}, {{1, U'x'}}));
        for (int i = 0; i < c.pauses; ++i)
            trials.push_back(journalled(U"ab", {4000}));
        // Enough data elsewhere, so that there is a ranking to be in.
        for (int i = 0; i < 5; ++i)
            trials.push_back(plain(U"cd", {100}));
        const KeyStats stats = computeKeyStats(trials);
        const PairFigures* pair = findPair(stats, U'a', U'b');
        const KeyFigures* key = findKey(stats, U'b');
        // With no trial holding "ab" the pair has no entry, rather than an entry full of zeros, so
        // there are no figures left to compare.
        if (c.clean + c.errors + c.pauses == 0) {
            EXPECT_EQ(pair, nullptr);
            continue;
        }
        ASSERT_NE(pair, nullptr);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(pair->timing.clean, c.clean);
        EXPECT_EQ(pair->timing.tooLittleData, c.tooLittleData);
        EXPECT_EQ(key->timing.tooLittleData, c.tooLittleData);
        const std::vector<RankedPair> ranked = rankPairs(stats);
        const bool inRanking = std::any_of(ranked.begin(), ranked.end(),
                                           [](const RankedPair& r) { return r.first == U'a' && r.second == U'b'; });
        EXPECT_EQ(inRanking, !c.tooLittleData);
        // "cd" has five clean intervals and is ranked in each case, so the size is 1 without "ab"
        // and 2 with it.
        EXPECT_EQ(ranked.size(), c.tooLittleData ? 1u : 2u);
    }
}

}  // namespace
}  // namespace tastoro
