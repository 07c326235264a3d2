// Day numbers and the history's time texts.
#include "civil_days.h"

#include <gtest/gtest.h>

#include <string>

namespace tastoro {
namespace {

TEST(CivilDays, DayNumbersRoundTripOverFourCenturies)
{
    // Leap years, the century years that are not (1900, 2100) and 2000 that is.
    std::int64_t previous = dayNumber({1899, 12, 31});
    for (std::int64_t day = previous + 1; day < dayNumber({2300, 1, 1}); ++day) {
        const CivilDate date = civilDate(day);
        ASSERT_EQ(dayNumber(date), day);
        ASSERT_EQ(day, previous + 1);
        previous = day;
    }
    EXPECT_EQ(dayNumber({1970, 1, 1}), 0);
    EXPECT_EQ(civilDate(dayNumber({2000, 2, 29})), (CivilDate{2000, 2, 29}));
    EXPECT_EQ(civilDate(dayNumber({2100, 2, 28}) + 1), (CivilDate{2100, 3, 1}));
    EXPECT_EQ(civilDate(-1), (CivilDate{1969, 12, 31}));
}

TEST(CivilDays, WeekdaysStartOnMonday)
{
    EXPECT_EQ(weekdayFromMonday(dayNumber({2026, 12, 14})), 0);  // a Monday
    EXPECT_EQ(weekdayFromMonday(dayNumber({2026, 12, 20})), 6);
    EXPECT_EQ(weekdayFromMonday(dayNumber({1969, 12, 29})), 0);  // before day 0
}

struct TimeText {
    const char* text;
    std::int64_t utcMs;  // -1: refused
};

class ParseUtc : public testing::TestWithParam<TimeText> {};

TEST_P(ParseUtc, ReadsTheStoredTexts)
{
    const std::optional<std::int64_t> ms = parseUtcMs(GetParam().text);
    if (GetParam().utcMs < 0)
        EXPECT_FALSE(ms.has_value()) << GetParam().text;
    else
        EXPECT_EQ(ms, GetParam().utcMs) << GetParam().text;
}

constexpr std::int64_t Dec16 = 20'803LL * 86'400'000;  // 2026-12-16T00:00:00Z

INSTANTIATE_TEST_SUITE_P(Texts, ParseUtc,
                         testing::Values(TimeText{"2026-12-16T00:00:00.000Z", Dec16},
                                         TimeText{"2026-12-16T06:20:00.125Z", Dec16 + 22'800'125},
                                         TimeText{"2026-12-16T06:20:00Z", Dec16 + 22'800'000},
                                         TimeText{"2026-12-16T06:20:00.5Z", Dec16 + 22'800'500},
                                         TimeText{"2026-12-16T09:20:00.125+03:00", Dec16 + 22'800'125},
                                         TimeText{"2026-12-15T22:20:00-08:00", Dec16 + 22'800'000},
                                         TimeText{"1970-01-01T00:00:00Z", 0}, TimeText{"", -1},
                                         TimeText{"2026-12-16", -1}, TimeText{"2026-13-01T00:00:00Z", -1},
                                         TimeText{"2026-02-29T00:00:00Z", -1}, TimeText{"2026-12-16T24:00:00Z", -1},
                                         TimeText{"2026-12-16T06:20:00.Z", -1},
                                         TimeText{"2026-12-16T06:20:00Zjunk", -1}, TimeText{"2026-12-16 06:20:00Z", -1},
                                         TimeText{"запись повреждена", -1}));

}  // namespace
}  // namespace tastoro
