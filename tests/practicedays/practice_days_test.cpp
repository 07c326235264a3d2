// Minutes per local day and streaks, on tables of trial times in time zones
// that change: Moscow all year, Berlin with its daylight saving, and a
// typist who flies from Moscow to New York.
#include "practice_days.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tastoro {
namespace {

std::int64_t at(const char* utc)
{
    return parseUtcMs(utc).value();
}

std::int64_t day(const char* date)
{
    return parseUtcMs(std::string(date) + "T00:00:00Z").value() / 86'400'000;
}

enum class Zone { Utc, Moscow, Berlin, MoscowThenNewYork };

// Seconds east of UTC at an instant.
std::int64_t offsetIn(Zone zone, std::int64_t utcMs)
{
    switch (zone) {
    case Zone::Utc:
        return 0;
    case Zone::Moscow:
        return 3 * 3600;
    case Zone::Berlin:
        // Summer time 2026 from 29 March to 25 October, at 01:00 UTC.
        return utcMs >= at("2026-03-29T01:00:00Z") && utcMs < at("2026-10-25T01:00:00Z") ? 2 * 3600 : 3600;
    case Zone::MoscowThenNewYork:
        // The laptop's time zone is changed on landing; New York in summer.
        return utcMs < at("2026-07-01T12:00:00Z") ? 3 * 3600 : -4 * 3600;
    }
    return 0;
}

struct DaysCase {
    const char* name;
    Zone zone;
    std::vector<std::pair<const char*, std::int64_t>> trials;  // finished (UTC), typing ms
    const char* today;
    std::vector<std::pair<const char*, std::int64_t>> days;  // local date, typing ms
    Streaks expected;
};

class PracticeDaysTable : public testing::TestWithParam<DaysCase> {};

TEST_P(PracticeDaysTable, CountsEachTrialToTheLocalDayItEnded)
{
    const DaysCase& c = GetParam();
    std::vector<TimedTrial> trials;
    for (const auto& [finished, ms] : c.trials)
        trials.push_back({at(finished), ms});
    const Zone zone = c.zone;
    const PracticeDays days = practiceDays(trials, [zone](std::int64_t utcMs) { return offsetIn(zone, utcMs); });

    std::vector<std::pair<std::int64_t, std::int64_t>> got, wanted;
    for (const auto& [number, practice] : days)
        got.emplace_back(number, practice.typingMs);
    for (const auto& [date, ms] : c.days)
        wanted.emplace_back(day(date), ms);
    EXPECT_EQ(got, wanted);
    const Streaks s = streaks(days, day(c.today));
    EXPECT_EQ(s.current, c.expected.current);
    EXPECT_EQ(s.longest, c.expected.longest);
}

const DaysCase DaysCases[] = {
    {"EmptyHistory", Zone::Moscow, {}, "2026-12-16", {}, {0, 0}},
    {"MidnightCountsToTheDayTheTrialEnded",
     Zone::Moscow,
     // 23:59:59.999 and 00:00:00.000 in Moscow; the second began before midnight.
     {{"2026-12-15T20:59:59.999Z", 60'000}, {"2026-12-15T21:00:00.000Z", 90'000}},
     "2026-12-16",
     {{"2026-12-15", 60'000}, {"2026-12-16", 90'000}},
     {2, 2}},
    {"TheUtcDateIsNotTheLocalOne",
     Zone::Moscow,
     {{"2026-12-15T22:30:00Z", 30'000}, {"2026-12-16T20:30:00Z", 40'000}},
     "2026-12-16",
     {{"2026-12-16", 70'000}},
     {1, 1}},
    {"SpringForwardMovesMidnightAnHourEarlier",
     Zone::Berlin,
     // 23:59 CET; 23:59 CEST; 00:30 CEST, which a fixed +1 would put on the 29th.
     {{"2026-03-28T22:59:00Z", 1'000}, {"2026-03-29T21:59:00Z", 2'000}, {"2026-03-29T22:30:00Z", 4'000}},
     "2026-03-30",
     {{"2026-03-28", 1'000}, {"2026-03-29", 2'000}, {"2026-03-30", 4'000}},
     {3, 3}},
    {"FallBackMovesMidnightAnHourLater",
     Zone::Berlin,
     // 23:30 CET on the 25th, which a fixed +2 would put on the 26th.
     {{"2026-10-24T21:30:00Z", 5'000}, {"2026-10-25T22:30:00Z", 6'000}},
     "2026-10-26",
     {{"2026-10-24", 5'000}, {"2026-10-25", 6'000}},
     {2, 2}},
    {"AFlightWestMakesTheSameDayLonger",
     Zone::MoscowThenNewYork,
     // 05:00 in Moscow on the 1st; 22:00 on the 1st in New York, a day
     // later in UTC; then 01:00 on the 2nd.
     {{"2026-07-01T02:00:00Z", 100'000}, {"2026-07-02T02:00:00Z", 200'000}, {"2026-07-02T05:00:00Z", 300'000}},
     "2026-07-02",
     {{"2026-07-01", 300'000}, {"2026-07-02", 300'000}},
     {2, 2}},
    {"TheStreakLastsUntilTodayIsOver",
     Zone::Utc,
     {{"2026-12-01T10:00:00Z", 1},
      {"2026-12-02T10:00:00Z", 1},
      {"2026-12-03T10:00:00Z", 1},
      {"2026-12-10T10:00:00Z", 1},
      {"2026-12-11T10:00:00Z", 1}},
     "2026-12-12",
     {{"2026-12-01", 1}, {"2026-12-02", 1}, {"2026-12-03", 1}, {"2026-12-10", 1}, {"2026-12-11", 1}},
     {2, 3}},
    {"ADayMissedEndsTheStreak",
     Zone::Utc,
     {{"2026-12-10T10:00:00Z", 1}, {"2026-12-11T10:00:00Z", 1}},
     "2026-12-13",
     {{"2026-12-10", 1}, {"2026-12-11", 1}},
     {0, 2}},
    {"TheLongestStreakMayBeTheCurrentOne",
     Zone::Utc,
     {{"2026-11-01T10:00:00Z", 1},
      {"2026-11-30T10:00:00Z", 1},
      {"2026-12-01T10:00:00Z", 1},
      {"2026-12-01T11:00:00Z", 1}},
     "2026-12-01",
     {{"2026-11-01", 1}, {"2026-11-30", 1}, {"2026-12-01", 2}},
     {2, 2}},
    {"AnyTrialMakesADayPractisedEvenWithoutTime",
     Zone::Utc,
     // A trial that ended with "Floating point division by zero".
     {{"2026-12-15T10:00:00Z", 0}, {"2026-12-16T10:00:00Z", 0}},
     "2026-12-16",
     {{"2026-12-15", 0}, {"2026-12-16", 0}},
     {2, 2}},
    {"AcrossTheYearsEnd",
     Zone::Moscow,
     {{"2026-12-31T20:59:00Z", 1}, {"2026-12-31T21:01:00Z", 1}},
     "2027-01-01",
     {{"2026-12-31", 1}, {"2027-01-01", 1}},
     {2, 2}},
    {"DaysAfterTodayAreNoStreakYet",
     Zone::Utc,
     // The clock was set back after these.
     {{"2026-12-15T10:00:00Z", 1}, {"2026-12-20T10:00:00Z", 1}, {"2026-12-21T10:00:00Z", 1}},
     "2026-12-16",
     {{"2026-12-15", 1}, {"2026-12-20", 1}, {"2026-12-21", 1}},
     {1, 1}},
};

INSTANTIATE_TEST_SUITE_P(Trials, PracticeDaysTable, testing::ValuesIn(DaysCases),
                         [](const testing::TestParamInfo<DaysCase>& info) { return std::string(info.param.name); });

struct TallyCase {
    const char* name;
    DayTally kept;
    std::int64_t trialDay, trialMs;
    DayTally expected;
};

class TallyTable : public testing::TestWithParam<TallyCase> {};

TEST_P(TallyTable, ANewDayStartsAtZero)
{
    const TallyCase& c = GetParam();
    const DayTally tally = addToTally(c.kept, c.trialDay, c.trialMs);
    EXPECT_EQ(tally.day, c.expected.day);
    EXPECT_EQ(tally.typingMs, c.expected.typingMs);
}

INSTANTIATE_TEST_SUITE_P(Trials, TallyTable,
                         testing::Values(TallyCase{"SameDayAdds", {100, 60'000}, 100, 5'000, {100, 65'000}},
                                         TallyCase{"NextDayStartsOver", {100, 60'000}, 101, 5'000, {101, 5'000}},
                                         TallyCase{"AnEarlierDayStartsOver", {100, 60'000}, 99, 5'000, {99, 5'000}},
                                         TallyCase{"NothingKeptYet", {}, 100, 5'000, {100, 5'000}},
                                         TallyCase{"NegativeTimeAddsNothing", {100, 60'000}, 100, -5, {100, 60'000}}),
                         [](const testing::TestParamInfo<TallyCase>& info) { return std::string(info.param.name); });

TEST(Tally, CountsOnlyOnItsOwnDay)
{
    EXPECT_EQ(tallyOn({100, 60'000}, 100), 60'000);
    EXPECT_EQ(tallyOn({100, 60'000}, 101), 0);
}

TEST(Tally, MinutesAreRoundedDown)
{
    EXPECT_EQ(wholeMinutes(14 * 60'000 + 59'999), 14);
    EXPECT_EQ(wholeMinutes(15 * 60'000), 15);
    EXPECT_EQ(wholeMinutes(-1), 0);
}

}  // namespace
}  // namespace tastoro
