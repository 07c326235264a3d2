// The change of each pair and key between two periods, on one history of
// two-character trials: a pair that got faster, one that got slower, one
// new in the second period, one with too little data in the first, one with
// too little now, and pauses and refusals that must stay out of the medians.
#include "kept_trials.h"
#include "period_change.h"
#include "weakness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tastoro {
namespace {

using testing_support::journalled;

// One trial of the two-character line per interval.
void typed(std::vector<KeptTrial>& into, const std::u32string& pair, std::vector<std::int64_t> intervalsMs)
{
    for (std::int64_t ms : intervalsMs)
        into.push_back(journalled(pair, {ms}));
}

struct TwoPeriods {
    KeyStats before;
    KeyStats now;
    std::vector<PeriodChange> changes;

    TwoPeriods()
    {
        std::vector<KeptTrial> earlier;
        std::vector<KeptTrial> later;
        typed(earlier, U"ab", {200, 190, 210, 200, 205});
        typed(later, U"ab", {150, 140, 160, 150, 150, 4000});  // a pause, left out
        typed(earlier, U"cd", {100, 100, 90, 110, 100});
        typed(later, U"cd", {125, 120, 130, 125, 125});
        typed(later, U"ef", {100, 100, 100, 100, 100});
        typed(earlier, U"gh", {300, 300, 300, 5000});  // three clean: too little
        typed(later, U"gh", {100, 100, 100, 100, 100});
        typed(earlier, U"ij", {100, 100, 100, 100, 100});
        typed(later, U"ij", {100, 100});
        // A refused character makes its interval an error, out of the median.
        typed(earlier, U"kl", {400, 400, 400, 400, 400});
        for (int slip = 0; slip < 3; ++slip)
            later.push_back(journalled(U"kl", {10}, {{1, U'x'}}));
        typed(later, U"kl", {380, 390, 400, 410, 420});
        before = computeKeyStats(earlier);
        now = computeKeyStats(later);
        changes = pairChanges(now, &before);
    }

    const PeriodChange& of(const std::u32string& pair) const
    {
        for (std::size_t i = 0; i < now.pairs.size(); ++i)
            if (now.pairs[i].first == pair[0] && now.pairs[i].second == pair[1])
                return changes[i];
        throw std::out_of_range("no such pair");
    }
};

struct ChangeCase {
    const char* tag;
    std::u32string pair;
    ChangeKind kind;
    double previousMedianMs;  // NaN: none
    double changePct;         // NaN: none
};

class PairChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(PairChange, AgainstThePeriodBefore)
{
    static const TwoPeriods periods;
    const ChangeCase& c = GetParam();
    const PeriodChange& change = periods.of(c.pair);
    EXPECT_EQ(change.kind, c.kind);
    if (std::isnan(c.previousMedianMs))
        EXPECT_TRUE(std::isnan(change.previousMedianMs));
    else
        EXPECT_DOUBLE_EQ(change.previousMedianMs, c.previousMedianMs);
    if (std::isnan(c.changePct))
        EXPECT_TRUE(std::isnan(change.changePct));
    else
        EXPECT_NEAR(change.changePct, c.changePct, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(TwoPeriods, PairChange,
                         ::testing::Values(ChangeCase{"improved", U"ab", ChangeKind::Compared, 200, 25},
                                           ChangeCase{"worse", U"cd", ChangeKind::Compared, 100, -25},
                                           ChangeCase{"new", U"ef", ChangeKind::New, NAN, NAN},
                                           ChangeCase{"too_little_before", U"gh", ChangeKind::TooLittleBefore, 300,
                                                      NAN},
                                           ChangeCase{"too_little_now", U"ij", ChangeKind::TooLittleNow, 100, NAN},
                                           ChangeCase{"refusal_left_out", U"kl", ChangeKind::Compared, 400, 0}),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.tag); });

TEST(PairChange, WeaknessBeforeAgainstTheTypistOfThen)
{
    const TwoPeriods periods;
    const PeriodChange& ab = periods.of(U"ab");
    const auto& before = periods.before;
    for (const PairFigures& p : before.pairs) {
        if (p.first == U'a') {
            EXPECT_DOUBLE_EQ(ab.previousWeakness, weaknessScore(p.timing, before.typistMedianMs));
        }
    }
    EXPECT_TRUE(std::isnan(periods.of(U"gh").previousWeakness));
}

TEST(PairChange, NothingBeforeComparesNothing)
{
    const TwoPeriods periods;
    for (const PeriodChange& change : pairChanges(periods.now, nullptr)) {
        EXPECT_EQ(change.kind, ChangeKind::NoPrevious);
        EXPECT_TRUE(std::isnan(change.changePct));
    }
}

TEST(KeyChange, OfTheKeyTheIntervalsEndAt)
{
    const TwoPeriods periods;
    const std::vector<PeriodChange> keys = keyChanges(periods.now, &periods.before);
    ASSERT_EQ(keys.size(), periods.now.keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        switch (periods.now.keys[i].character) {
        case U'b':
            EXPECT_NEAR(keys[i].changePct, 25, 1e-9);
            break;
        case U'd':
            EXPECT_NEAR(keys[i].changePct, -25, 1e-9);
            break;
        case U'a':  // only ever first: typed, but no interval ends at it
        case U'f':
            EXPECT_EQ(keys[i].kind, ChangeKind::New);
            break;
        default:
            break;
        }
    }
}

}  // namespace
}  // namespace tastoro
