// The CSV rows of one trial: each deviation is the very text the engine's
// replay writes (the export works it out without replaying), and the
// columns that tell which trial and which pair an interval belongs to.
#include "csv_export.h"
#include "number_text.h"
#include "replay.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tastoro {
namespace {

// Checks the rows that appendTrialCsv writes for one trial. Most tests build a record with
// recordOf, turn it into rows and cells through rowsOf and cellsOf, and compare single columns by
// index, in the order csvHeader gives. The deviation tests set each row beside a real replay of
// the same intervals, for chosen values and for random ones. Tests whose line holds commas or
// quotes compare the whole text instead, because the splitting here knows nothing of quoted cells.
std::vector<std::string> cellsOf(const std::string& row)
{
    std::vector<std::string> cells;
    std::stringstream in(row);
    for (std::string cell; std::getline(in, cell, ',');)
        cells.push_back(cell);
    // getline yields no cell after a final comma, so "a," would give one cell instead of two. Rows
    // without a beat tempo end this way, and their last column would be missing.
    if (!row.empty() && row.back() == ',')
        cells.emplace_back();
    return cells;
}

// Rows without their CRLF; the line is letters only, so no cell is quoted.
std::vector<std::vector<std::string>> rowsOf(const TrialRecord& record)
{
    // Every row has to end in CRLF, the last one too, since the search for the next row starts two
    // bytes past the one found.
    std::string csv;
    appendTrialCsv(csv, record);
    std::vector<std::vector<std::string>> rows;
    for (std::size_t start = 0; start < csv.size();) {
        const std::size_t end = csv.find("\r\n", start);
        rows.push_back(cellsOf(csv.substr(start, end - start)));
        start = end + 2;
    }
    return rows;
}

// Builds a line one character longer than the intervals, as an interval lies between two
// characters: {100, 200} gives "abc". After z the letters start again at a.
TrialRecord recordOf(std::vector<std::int64_t> intervals)
{
    TrialRecord r;
    r.id = 42;
    r.finishedUtc = "2026-12-16T06:20:00.125Z";
    for (std::size_t k = 0; k <= intervals.size(); ++k)
        r.line += static_cast<char32_t>(U'a' + k % 26);
    r.intervalsMs = std::move(intervals);
    return r;
}

// The deviation is the mean less the interval, in seconds: 100, 200, 300 have the mean 200 and
// give 0.1, 0, -0.1. The texts are compared, not the numbers, so a difference in rounding or in
// the form of a zero fails too.
void expectReplayedDeviations(const TrialRecord& record)
{
    TypingTrial trial;
    ASSERT_TRUE(replayTrial(trial, record.line, record.intervalsMs, ".").has_value());
    const auto rows = rowsOf(record);
    ASSERT_EQ(rows.size(), record.intervalsMs.size());
    for (std::size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(rows[k][4], generalText(trial.Deviations[k], ".")) << "interval " << k << " of " << rows.size();
}

class DeviationTest : public ::testing::TestWithParam<std::vector<std::int64_t>> {};

TEST_P(DeviationTest, IsTheReplayedText)
{
    expectReplayedDeviations(recordOf(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    Intervals, DeviationTest,
    ::testing::Values(std::vector<std::int64_t>{100, 200}, std::vector<std::int64_t>{250, 375},
                      // Means whose fifth decimal is a 5: rounded as the engine rounds them.
                      std::vector<std::int64_t>{0, 0, 0, 1}, std::vector<std::int64_t>{1, 0, 0, 0, 0, 0, 0, 0},
                      std::vector<std::int64_t>{101, 100, 100, 100}, std::vector<std::int64_t>{7, 8, 8, 8, 8, 8, 8, 8},
                      std::vector<std::int64_t>{0, 0}, std::vector<std::int64_t>{0, 1},
                      std::vector<std::int64_t>{86'400'000, 0, 1},
                      std::vector<std::int64_t>{86'400'000, 86'400'000, 86'399'999}, std::vector<std::int64_t>{3},
                      std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));

TEST(Deviation, IsTheReplayedTextForRandomTrials)
{
    std::mt19937 random(7);
    for (int n = 0; n < 2000; ++n) {
        // One to 40 intervals, never none. The fixed seed and the plain remainder, in place of a
        // library distribution, give the same trials on every run and platform.
        std::vector<std::int64_t> intervals(1 + random() % 40);
        // Small intervals make means near half a ten-thousandth common.
        const std::int64_t top = n % 3 == 0 ? 20 : n % 3 == 1 ? 900 : 4'000'000;
        for (std::int64_t& ms : intervals)
            ms = static_cast<std::int64_t>(random() % static_cast<std::uint32_t>(top + 1));
        expectReplayedDeviations(recordOf(intervals));
    }
}

TEST(CsvRows, NameTheTrialAndTheCharacterEachIntervalEndsOn)
{
    TrialRecord record = recordOf({100, 200, 300});
    // Four characters for the three intervals, among them the two that need quoting: the comma
    // becomes "," in quotes and the quote is doubled inside its own, while the space stays bare.
    record.line = U"a, \"";
    const std::string header = csvHeader();
    EXPECT_EQ(header, "finished_utc,position,character,interval_ms,deviation_s,hold_ms,refused_before,trial,"
                      "next_character,beat_ms\r\n");
    std::string csv;
    appendTrialCsv(csv, record);
    EXPECT_EQ(csv, "2026-12-16T06:20:00.125Z,1,a,100,0.1,,,42,\",\",\r\n"
                   "2026-12-16T06:20:00.125Z,2,\",\",200,0,,,42, ,\r\n"
                   "2026-12-16T06:20:00.125Z,3, ,300,-0.1,,,42,\"\"\"\",\r\n");
}

TEST(CsvRows, TheBeatsTempoIsTheLastColumn)
{
    TrialRecord record = recordOf({100, 200, 300});
    record.line = U"a, \"";
    record.beatMs = 215;
    std::string csv;
    appendTrialCsv(csv, record);
    EXPECT_EQ(csv, "2026-12-16T06:20:00.125Z,1,a,100,0.1,,,42,\",\",215\r\n"
                   "2026-12-16T06:20:00.125Z,2,\",\",200,0,,,42, ,215\r\n"
                   "2026-12-16T06:20:00.125Z,3, ,300,-0.1,,,42,\"\"\"\",215\r\n");
    // The widest tempo a record could hold still fits the row's room.
    record.line = U"abcd";
    // The smallest int has the longest text, 11 characters with its sign. The line is plain
    // letters again so that rowsOf can split the row.
    record.beatMs = std::numeric_limits<int>::min();
    EXPECT_EQ(rowsOf(record)[2][9], "-2147483648");
}

TEST(CsvRows, AJournalThatDoesNotFitItsLineIsLeftOut)
{
    TrialRecord record = recordOf({100, 200});
    KeystrokeJournal journal;
    journal.keys = {{TimeSource::EventStamp, 50, false},
                    {TimeSource::EventStamp, 60, false},
                    {TimeSource::EventStamp, std::nullopt, false}};
    // Both slips came before the b at position 1. They are counted in the row of the interval that
    // ends on b, row 0, while that row's hold is the one of its first character, a.
    journal.refusals = {{1, U'b', U'x', 90}, {1, U'b', U'y', 95}};
    record.journal = journal;
    auto rows = rowsOf(record);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][5], "50");
    EXPECT_EQ(rows[0][6], "2");
    EXPECT_EQ(rows[1][5], "60");
    // With a journal that fits, no refusals is written as 0; an empty cell means there was no
    // journal to use.
    EXPECT_EQ(rows[1][6], "0");
    // The refusal says another character was due there.
    record.journal->refusals[1].expected = U'z';
    // One refusal that contradicts the line, z where it has b, discards the whole journal, so the
    // hold goes blank as well.
    rows = rowsOf(record);
    EXPECT_EQ(rows[0][5], "");
    EXPECT_EQ(rows[0][6], "");
}

}  // namespace
}  // namespace tastoro
