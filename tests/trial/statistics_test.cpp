// The figures and the interval table of whole trials, from exact intervals.
#include "number_text.h"
#include "trial_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tastoro {
namespace {

using testing_support::TrialDriver;

struct TrialCase {
    const char* name;
    std::u32string line;
    std::vector<ClockMs> intervalsMs;
    std::string separator;
    // speed, length, total time, mean interval, mean deviation, arrhythmia
    std::vector<std::string> labels;
    std::vector<std::string> table;  // empty: not checked
    std::string failure;
};

std::vector<std::string> labelsOf(const TrialResults& r)
{
    return {r.speed, r.length, r.totalTime, r.meanInterval, r.meanDeviation, r.arrhythmia};
}

const TrialCase Cases[] = {
    {"xyz",
     U"xyz",
     {250, 375},
     ".",
     {"288.000", "3", "0.625", "0.3125", "0.0625", "20.000"},
     {"x", "0.25  0.0625", "y", "0.375  -0.0625"},
     ""},
    {"xyzComma",
     U"xyz",
     {250, 375},
     ",",
     {"288,000", "3", "0,625", "0,3125", "0,0625", "20,000"},
     {"x", "0,25  0,0625", "y", "0,375  -0,0625"},
     ""},
    // The mean 0.15625 is rounded half away from zero before the deviations
    // are taken from it. The deviations' magnitudes add up, in doubles, to a
    // little under 0.03, so the mean deviation 0.00375 rounds down.
    {"nineCharacters",
     U"abcdefghi",
     {150, 160, 155, 157, 153, 158, 152, 165},
     ".",
     {"432.000", "9", "1.25", "0.1563", "0.0037", "2.367"},
     {"a", "0.15  0.0063", "b", "0.16  -0.0037", "c", "0.155  0.0013", "d", "0.157  -0.0007", "e", "0.153  0.0033", "f",
      "0.158  -0.0017", "g", "0.152  0.0043", "h", "0.165  -0.0087"},
     ""},
    {"intervalEqualToTheMean",
     U"abcd",
     {100, 200, 300},
     ".",
     {"400.000", "4", "0.6", "0.2", "0.0667", "33.350"},
     {"a", "0.1  0.1", "b", "0.2  0", "c", "0.3  -0.1"},
     ""},
    {"evenRhythm",
     U"a b",
     {200, 200},
     ".",
     {"450.000", "3", "0.4", "0.2", "0", "0.000"},
     {"a", "0.2  0", " ", "0.2  0"},
     ""},
    // 2 / 1.024 x 60 is 117.1875 in decimal; the double nearest to 1.024 lies
    // a little above it, which extended precision keeps and a double
    // quotient would round away (117.188).
    {"extendedPrecisionSpeed",
     U"ab",
     {1024},
     ".",
     {"117.187", "2", "1.024", "1.024", "0", "0.000"},
     {"a", "1.024  0"},
     ""},
    {"totalTimeZero",
     U"abc",
     {0, 0},
     ".",
     {"", "3", "0", "", "0", ""},
     {"a", "0  0", "b", "0  0"},
     "Floating point division by zero"},
    // 0.001 s over 21 intervals: the mean rounds to 0.0000.
    {"meanIntervalZero",
     U"abcdefghijklmnopqrstuv",
     {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     ".",
     {"1320000.000", "22", "0.001", "0", "0", ""},
     {},
     "Invalid floating point operation"},
    {"longIntervals",
     U"xyz",
     {3'723'456, 59'999},
     ",",
     {"0,048", "3", "3783,455", "1891,7275", "1831,7285", "96,828"},
     {"x", "3723,456  -1831,7285", "y", "59,999  1831,7285"},
     ""},
};

void PrintTo(const TrialCase& c, std::ostream* os)
{
    *os << c.name;
}

class TrialStatisticsTest : public testing::TestWithParam<TrialCase> {};

TEST_P(TrialStatisticsTest, FiguresAndTable)
{
    const TrialCase& c = GetParam();
    TrialDriver driver;
    driver.separator = c.separator;
    const std::optional<TrialResults> results = driver.type(c.line, c.intervalsMs);
    ASSERT_TRUE(results.has_value());
    EXPECT_EQ(labelsOf(*results), c.labels);
    EXPECT_EQ(results->failureMessage, c.failure);
    EXPECT_EQ(results->table.size(), 2 * (c.line.size() - 1));
    if (!c.table.empty()) {
        EXPECT_EQ(results->table, c.table);
    }

    // The numbers are the figures the texts show, and missing exactly where
    // a text is.
    const TrialFigures& f = *results->record.figures;
    EXPECT_EQ(f.length, static_cast<int>(c.line.size()));
    EXPECT_EQ(f.end, c.failure.empty()                                ? TrialEnd::Figures
                     : c.failure == "Floating point division by zero" ? TrialEnd::TotalTimeZero
                                                                      : TrialEnd::MeanIntervalZero);
    const std::pair<double, const std::string*> numbers[] = {
        {f.speedCpm, &results->speed},
        {f.meanIntervalS, &results->meanInterval},
        {f.meanDeviationS, &results->meanDeviation},
        {f.arrhythmiaPct, &results->arrhythmia},
    };
    for (const auto& [number, text] : numbers) {
        EXPECT_EQ(std::isnan(number), text->empty()) << *text;
        if (!text->empty()) {
            EXPECT_NEAR(number, readNumber(*text, c.separator), 0.0005 + 1e-9) << *text;
        }
    }

    // The trial is over and the next key-up does nothing.
    EXPECT_FALSE(driver.trial.Active);
    EXPECT_EQ(driver.trial.NextPos, static_cast<std::int32_t>(c.line.size()));
    EXPECT_FALSE(driver.up().has_value());
}

INSTANTIATE_TEST_SUITE_P(Trials, TrialStatisticsTest, testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrialStatistics, StoresTheFiguresInTheRecord)
{
    TrialDriver driver;
    driver.type(U"xyz", {250, 375});
    const TypingTrial& t = driver.trial;
    EXPECT_EQ(t.TotalTime, 0.625);
    EXPECT_EQ(t.MeanTime, 0.3125);
    EXPECT_EQ(t.AbsDevSum, 0.125);
    EXPECT_EQ(t.MeanDev, 0.0625);
    EXPECT_EQ(t.Deviations, (std::vector<double>{0.0625, -0.0625}));
}

TEST(TrialStatistics, TableLinesHoldWholeCodePoints)
{
    TrialDriver driver;
    // Cyrillic, a CJK character and one outside the Basic Multilingual Plane.
    const std::optional<TrialResults> r = driver.type(U"жё中😀.", {100, 100, 100, 100});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->table[0], "ж");
    EXPECT_EQ(r->table[2], "ё");
    EXPECT_EQ(r->table[4], "中");
    EXPECT_EQ(r->table[6], "😀");
    EXPECT_EQ(r->length, "5");
}

TEST(TrialStatistics, ASecondTrialReplacesTheFirst)
{
    TrialDriver driver;
    ASSERT_TRUE(driver.type(U"xyz", {250, 375}));
    const std::optional<TrialResults> second = driver.type(U"abcde", {100, 100, 100, 100});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->length, "5");
    EXPECT_EQ(second->meanInterval, "0.1");
    EXPECT_EQ(second->table.size(), 8u);
    EXPECT_EQ(driver.trial.Deviations, (std::vector<double>{0, 0, 0, 0}));
}

TEST(TrialStatistics, HundredThousandCharacters)
{
    std::u32string line;
    std::vector<ClockMs> intervals;
    for (int i = 0; i < 100'000; ++i) {
        line += static_cast<char32_t>(U'a' + i % 26);
        if (i > 0)
            intervals.push_back(i % 2 ? 125 : 375);  // exact in binary: no drift
    }
    TrialDriver driver;
    const std::optional<TrialResults> r = driver.type(line, intervals);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->length, "100000");
    EXPECT_EQ(r->totalTime, "24999.625");  // 50,000 x 0.125 + 49,999 x 0.375
    EXPECT_EQ(r->meanInterval, "0.25");
    EXPECT_EQ(r->meanDeviation, "0.125");
    EXPECT_EQ(r->table.size(), 199'998u);
    EXPECT_EQ(r->table[199'996], std::string(1, static_cast<char>('a' + 99'998 % 26)));
    EXPECT_EQ(r->table[199'997], "0.125  0.125");
}

}  // namespace
}  // namespace tastoro
