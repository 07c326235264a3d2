// Starting a trial, accepting and refusing characters, timing, and ending.
#include "number_text.h"
#include "trial_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tastoro {
namespace {

using testing_support::TrialDriver;

TEST(TypingTrial, KeyDownStartsATrialOnACopyOfTheLine)
{
    TrialDriver d;
    EXPECT_EQ(d.press(U'x'), KeyOutcome::Ignored);  // no trial yet: unchecked

    EXPECT_TRUE(d.down(U"xyz"));
    EXPECT_TRUE(d.trial.Active);
    EXPECT_EQ(d.trial.RefText, U"xyz");
    EXPECT_EQ(d.trial.RefLength, 3);
    EXPECT_EQ(d.trial.NextPos, 1);
    EXPECT_EQ(d.trial.Intervals.size(), 2u);
    EXPECT_EQ(d.trial.Deviations.size(), 2u);

    // Later key-downs, also of a held key, leave the running trial alone.
    EXPECT_FALSE(d.down(U"another line"));
    EXPECT_EQ(d.trial.RefText, U"xyz");
    EXPECT_EQ(d.press(U'x'), KeyOutcome::Accepted);
    EXPECT_FALSE(d.down(U"another line"));
    EXPECT_EQ(d.trial.NextPos, 2);
}

TEST(TypingTrial, OnlyTheNextCharacterIsAccepted)
{
    TrialDriver d;
    d.down(U"aB c");
    struct Step {
        char32_t key;
        KeyOutcome outcome;
        int nextPos;
    };
    const Step steps[] = {
        {U'B', KeyOutcome::Refused, 1},   {U'A', KeyOutcome::Refused, 1},  // exact, case-sensitive
        {U'a', KeyOutcome::Accepted, 2},  {U'b', KeyOutcome::Refused, 2},
        {U'\b', KeyOutcome::Refused, 2},  {U'\r', KeyOutcome::Refused, 2},  // Backspace, Enter
        {U'B', KeyOutcome::Accepted, 3},  {U'\t', KeyOutcome::Refused, 3},
        {0x00A0, KeyOutcome::Refused, 3},  // a no-break space is not a space
        {U' ', KeyOutcome::Accepted, 4},  {U'c', KeyOutcome::Accepted, 5},
        {U'c', KeyOutcome::Refused, 5},  // complete: everything further is refused
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.key));
        EXPECT_EQ(d.press(s.key, 10), s.outcome);
        EXPECT_EQ(d.trial.NextPos, s.nextPos);
    }
    EXPECT_EQ(d.trial.NextPos, d.trial.RefLength + 1);  // complete
}

TEST(TypingTrial, IntervalsRunFromAcceptanceToAcceptanceIncludingFailedAttempts)
{
    TrialDriver d;
    d.down(U"abc");
    d.now += 5000;  // from key-down to the first character: not measured
    d.press(U'a');
    const ClockMs firstAccepted = d.now;
    EXPECT_EQ(d.trial.LastTime, firstAccepted);

    EXPECT_EQ(d.press(U'x', 300), KeyOutcome::Refused);
    EXPECT_EQ(d.trial.LastTime, firstAccepted);  // a refusal does not restart the clock
    EXPECT_EQ(d.press(U'b', 150), KeyOutcome::Accepted);
    EXPECT_EQ(d.trial.Intervals[0], 0.45);

    EXPECT_EQ(d.press(U'c', 0), KeyOutcome::Accepted);  // same clock step
    EXPECT_EQ(d.trial.Intervals[1], 0.0);
}

TEST(TypingTrial, IntervalOfAnyLengthInSecondsAndMilliseconds)
{
    struct Case {
        ClockMs ms;
        double seconds;
    };
    const Case cases[] = {
        {250, 0.25},           {61'001, 61.001}, {3'723'456, 3723.456}, {86'399'750, 86399.75},
        {90'000'000, 90000.0},  // longer than a day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        TrialDriver d;
        d.down(U"ab");
        d.press(U'a');
        d.press(U'b', c.ms);
        EXPECT_EQ(d.trial.Intervals[0], c.seconds);
        EXPECT_EQ(d.trial.IntervalMs[0], c.ms);
    }
}

// The seconds the statistics work with are exactly the whole milliseconds
// written with three decimals and read back, for every interval a trial can
// keep, whatever its size.
TEST(TypingTrial, IntervalSecondsAreTheirThreeDecimalTextReadBack)
{
    std::vector<ClockMs> intervals;
    for (ClockMs ms = 0; ms <= 20'000; ++ms)
        intervals.push_back(ms);
    for (ClockMs ms = 86'399'000; ms <= 86'400'000; ++ms)
        intervals.push_back(ms);
    TrialDriver d;
    d.down(std::u32string(intervals.size() + 1, U'a'));
    d.press(U'a');
    for (ClockMs ms : intervals)
        d.press(U'a', ms);
    ASSERT_EQ(d.trial.Intervals.size(), intervals.size());
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        const std::string fraction = std::to_string(1000 + intervals[i] % 1000).substr(1);
        const std::string text = std::to_string(intervals[i] / 1000) + "," + fraction;
        ASSERT_EQ(d.trial.Intervals[i], readNumber(text, ",")) << text;
    }
}

// Readings come from a monotonic clock, so nothing wraps at a day's end:
// 23:59:59.900 to 00:00:00.150 is 0.250 s, as is the same stretch when the
// wall clock was set back in between (the monotonic readings do not care).
TEST(TypingTrial, AnIntervalAcrossMidnightMeasuresItsTrueDuration)
{
    TrialDriver d;
    d.now = 86'399'900;  // a reading that happens to equal 23:59:59.900
    d.down(U"abc");
    d.press(U'a');
    d.press(U'b', 250);
    d.press(U'c', 250);
    EXPECT_EQ(d.trial.Intervals, (std::vector<double>{0.25, 0.25}));
}

// Keystrokes with both readings: the event time stamps time an interval when
// both its ends have one and they fit the processing clock; otherwise the
// processing clock does.
struct TimedStroke {
    char32_t key;
    ClockMs processed;
    std::optional<std::uint32_t> event;
};

struct TimedCase {
    const char* name;
    std::u32string line;
    std::vector<TimedStroke> strokes;
    std::vector<std::int64_t> intervalsMs;
};

void PrintTo(const TimedCase& c, std::ostream* os)
{
    *os << c.name;
}

class EventTimes : public ::testing::TestWithParam<TimedCase> {};

TEST_P(EventTimes, TimeEachIntervalFromOneSourceOnly)
{
    const TimedCase& c = GetParam();
    TrialDriver d;
    d.down(c.line);
    for (const TimedStroke& s : c.strokes)
        d.press(s.key, KeyTime{s.processed, s.event});
    EXPECT_EQ(d.trial.NextPos, d.trial.RefLength + 1);
    EXPECT_EQ(d.trial.IntervalMs, c.intervalsMs);
    std::vector<double> seconds;
    for (std::int64_t ms : c.intervalsMs)
        seconds.push_back(static_cast<double>(ms) / 1000);
    EXPECT_EQ(d.trial.Intervals, seconds);
}

constexpr std::uint32_t Wrap = 0xFFFF'FF00;  // 256 ms before the event clock wraps

INSTANTIATE_TEST_SUITE_P(
    TypingTrial, EventTimes,
    ::testing::Values(
        TimedCase{"BothEndsStamped", U"ab", {{U'a', 1000, 5000}, {U'b', 1900, 5300}}, {300}},
        // The program stalled: y and z waited in the queue and were handled together.
        TimedCase{"KeysHeldUpInTheQueue", U"xyz", {{U'x', 0, 1000}, {U'y', 900, 1300}, {U'z', 901, 1600}}, {300, 300}},
        TimedCase{"EarlierEndUnstamped", U"ab", {{U'a', 1000, {}}, {U'b', 1900, 5300}}, {900}},
        TimedCase{"LaterEndUnstamped", U"ab", {{U'a', 1000, 5000}, {U'b', 1900, {}}}, {900}},
        TimedCase{
            "AnUnstampedCharacterInTheMiddle", U"abc", {{U'a', 0, 100}, {U'b', 500, {}}, {U'c', 800, 700}}, {500, 300}},
        TimedCase{"AcrossTheWrapOfTheEventClock",
                  U"abc",
                  {{U'a', 1000, Wrap}, {U'b', 1400, 100}, {U'c', 1600, 300}},
                  {356, 200}},
        TimedCase{"StampRunsBackwards", U"ab", {{U'a', 1000, 5000}, {U'b', 1400, 4990}}, {400}},
        TimedCase{
            "StampFurtherAheadThanAnyQueueWait", U"ab", {{U'a', 1000, 5000}, {U'b', 1400, 5000 + 400 + 60'001}}, {400}},
        // The first key waited a minute in the queue, the second none.
        TimedCase{"EarlierKeyWaitedLong", U"ab", {{U'a', 1000, 5000}, {U'b', 1400, 5000 + 400 + 60'000}}, {60'400}},
        // Too long for the 32-bit counter to tell how often it wrapped.
        TimedCase{"ProcessingIntervalBeyondTheCounter",
                  U"ab",
                  {{U'a', 0, 1000}, {U'b', 3'000'000'000, 1500}},
                  {3'000'000'000}},
        // Two characters of one key event share its stamp.
        TimedCase{"OneEventTwoCharacters", U"ab", {{U'a', 1000, 5000}, {U'b', 1001, 5000}}, {0}},
        // The refused x neither restarts the clock nor lends its stamp.
        TimedCase{"RefusedCharacterBetween", U"ab", {{U'a', 0, 1000}, {U'x', 300, 1300}, {U'b', 900, 1450}}, {450}}),
    [](const ::testing::TestParamInfo<TimedCase>& info) { return std::string(info.param.name); });

TEST(TypingTrial, KeyUpEndsOnlyACompleteTrial)
{
    TrialDriver d;
    EXPECT_FALSE(d.up());  // none has run
    d.down(U"ab");
    EXPECT_FALSE(d.up());
    d.press(U'a');
    EXPECT_FALSE(d.up());
    EXPECT_TRUE(d.trial.Active);
    EXPECT_EQ(d.trial.NextPos, 2);

    // Overlapping keys: b pressed, c pressed before b's release (refused),
    // then the first key-up ends the trial, whichever key it belongs to.
    d.press(U'b', 100);
    EXPECT_EQ(d.press(U'c', 10), KeyOutcome::Refused);
    EXPECT_EQ(d.trial.Intervals[0], 0.1);
    EXPECT_TRUE(d.up());
    EXPECT_FALSE(d.up());
    EXPECT_FALSE(d.trial.Active);

    // The next key-down starts a new trial on the line given then.
    EXPECT_TRUE(d.down(U"xy"));
    EXPECT_EQ(d.trial.RefText, U"xy");
}

TEST(TypingTrial, AbandonEndsTheTrialAndTouchesNothingElse)
{
    TrialDriver d;
    d.down(U"abc");
    d.press(U'a');
    d.press(U'b', 120);
    const TypingTrial before = d.trial;
    abandon(d.trial);
    EXPECT_FALSE(d.trial.Active);
    EXPECT_EQ(d.trial.NextPos, before.NextPos);
    EXPECT_EQ(d.trial.Intervals, before.Intervals);
    EXPECT_EQ(d.trial.LastTime, before.LastTime);
    EXPECT_EQ(d.press(U'c'), KeyOutcome::Ignored);
    EXPECT_FALSE(d.up());
    EXPECT_TRUE(d.down(U"xyz"));
    EXPECT_EQ(d.trial.NextPos, 1);
}

// The last character is in, its key not yet up, when the trial is abandoned:
// the key-up that follows shows no figures.
TEST(TypingTrial, AnAbandonedCompleteTrialGivesNoFigures)
{
    TrialDriver d;
    d.down(U"ab");
    d.press(U'a');
    d.press(U'b', 120);
    abandon(d.trial);
    EXPECT_FALSE(d.up());
    EXPECT_FALSE(d.trial.Active);
    EXPECT_TRUE(d.down(U"xy"));
    EXPECT_EQ(d.trial.NextPos, 1);
}

// A line of fewer than two characters has nothing to measure: every
// character is refused and the next key-up ends the trial without figures.
TEST(TypingTrial, ShortLinesRefuseEveryCharacter)
{
    for (const std::u32string& line : {std::u32string(), std::u32string(U"a")}) {
        SCOPED_TRACE(line.size());
        TrialDriver d;
        EXPECT_TRUE(d.down(line));
        EXPECT_EQ(d.press(U'a'), KeyOutcome::Refused);
        EXPECT_EQ(d.press(U'b'), KeyOutcome::Refused);
        EXPECT_EQ(d.trial.NextPos, 1);  // never complete
        EXPECT_FALSE(d.up());
        EXPECT_FALSE(d.trial.Active);
        EXPECT_FALSE(d.up());

        // The next key-down reads the reference line afresh.
        EXPECT_TRUE(d.down(U"ab"));
        EXPECT_EQ(d.press(U'a'), KeyOutcome::Accepted);
        EXPECT_EQ(d.press(U'b', 200), KeyOutcome::Accepted);
        const std::optional<TrialResults> r = d.up();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->length, "2");
    }
}

TEST(TypingTrial, CodePointsOutsideTheBasicPlaneAreSingleCharacters)
{
    TrialDriver d;
    d.down(U"😀ж");
    EXPECT_EQ(d.trial.RefLength, 2);
    EXPECT_EQ(d.press(0xD83D), KeyOutcome::Refused);  // half of a surrogate pair
    EXPECT_EQ(d.press(U'😀'), KeyOutcome::Accepted);
    EXPECT_EQ(d.press(U'Ж', 100), KeyOutcome::Refused);
    EXPECT_EQ(d.press(U'ж', 100), KeyOutcome::Accepted);
    EXPECT_EQ(d.trial.Intervals[0], 0.2);
}

}  // namespace
}  // namespace tastoro
