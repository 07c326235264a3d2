#include "csv_export.h"

#include "kept_trial.h"
#include "number_text.h"
#include "replay.h"
#include "utf8_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace tastoro {

namespace {

constexpr std::string_view RowEnd = "\r\n";

// The longest text of a number below: a sign and 19 digits, or a point
// and four decimals more.
constexpr std::size_t NumberBytes = 26;

// Each writes at `to`, which has room for it, and returns the end.
char* writeInteger(char* to, long long value)
{
    return std::to_chars(to, to + NumberBytes, value).ptr;
}

char* writeText(char* to, std::string_view text)
{
    std::memcpy(to, text.data(), text.size());
    return to + text.size();
}

// A number of ten-thousandths as the engine's general number text writes
// it: "0" for zero, no trailing zeros, no point without decimals.
char* writeTenThousandths(char* to, long long value)
{
    if (value < 0)
        *to++ = '-';
    const unsigned long long magnitude
        = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    to = std::to_chars(to, to + NumberBytes, magnitude / 10'000).ptr;
    unsigned long long fraction = magnitude % 10'000;
    if (fraction == 0)
        return to;
    char decimals[4];
    int kept = 4;
    for (int i = 3; i >= 0; --i, fraction /= 10)
        decimals[i] = static_cast<char>('0' + fraction % 10);
    while (decimals[kept - 1] == '0')
        --kept;
    *to++ = '.';
    return writeText(to, std::string_view(decimals, static_cast<std::size_t>(kept)));
}

// The trial's mean interval in ten-thousandths of a second, as the engine
// computes it: the intervals in seconds summed as doubles, the quotient
// rounded to four decimals by way of its text. Nothing when the engine
// would not replay the trial.
std::optional<long long> meanTenThousandths(const TrialRecord& record)
{
    const std::vector<std::int64_t>& intervals = record.intervalsMs;
    if (record.line.size() < 2 || intervals.size() + 1 != record.line.size())
        return std::nullopt;
    double total = 0;
    for (std::int64_t ms : intervals) {
        if (ms < 0 || ms > MaxKeptIntervalMs)
            return std::nullopt;
        // The double nearest to the interval in seconds, as the engine keeps it.
        total += static_cast<double>(ms) / 1000;
    }
    const double mean = roundedTo(static_cast<long double>(total) / static_cast<long double>(intervals.size()), 4, ".");
    return std::llround(static_cast<long double>(mean) * 10'000);
}

}  // namespace

std::string csvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string csvHeader()
{
    return std::string("finished_utc,position,character,interval_ms,deviation_s,hold_ms,refused_before,trial,"
                       "next_character,beat_ms")
           + std::string(RowEnd);
}

void appendTrialCsv(std::string& out, const TrialRecord& record)
{
    const std::u32string& line = record.line;
    const std::size_t rows = std::min(record.intervalsMs.size(), line.size());
    if (rows == 0)
        return;
    // A journal that does not fit its line is ignored, as the figures per
    // key and per pair ignore it.
    const KeystrokeJournal* journal = record.journal && journalFits(*record.journal, line) ? &*record.journal : nullptr;
    const std::optional<long long> mean = meanTenThousandths(record);

    // Each character's cell once: it is written twice, as the character an
    // interval starts from and as the one the interval before ends on.
    std::string cells;
    std::vector<std::size_t> cellEnds;
    cellEnds.reserve(rows + 2);
    cellEnds.push_back(0);
    for (std::size_t k = 0; k <= rows && k < line.size(); ++k) {
        const char32_t c = line[k];
        const bool quoted = c == U',' || c == U'"' || c == U'\r' || c == U'\n';
        cells += quoted ? csvField(utf8(c)) : utf8(c);
        cellEnds.push_back(cells.size());
    }
    const auto cell
        = [&](std::size_t k) { return std::string_view(cells).substr(cellEnds[k], cellEnds[k + 1] - cellEnds[k]); };
    const std::string finished = csvField(record.finishedUtc);
    char trial[NumberBytes];
    const std::string_view trialText(trial, static_cast<std::size_t>(writeInteger(trial, record.id) - trial));

    // Refusals by the interval they fell in: the one that ends at the
    // character that was expected.
    std::vector<int> refused;
    if (journal) {
        refused.assign(line.size(), 0);
        for (const JournalRefusal& r : journal->refusals)
            if (r.position > 0 && static_cast<std::size_t>(r.position) < refused.size())
                ++refused[static_cast<std::size_t>(r.position)];
    }

    // Room for the longest row, written through a pointer, then cut to size.
    std::size_t widestCell = 0;
    for (std::size_t k = 0; k + 1 < cellEnds.size(); ++k)
        widestCell = std::max(widestCell, cellEnds[k + 1] - cellEnds[k]);
    const std::size_t rowBytes
        = finished.size() + trialText.size() + 2 * widestCell + 6 * NumberBytes + 9 + RowEnd.size();
    const std::size_t start = out.size();
    out.resize(start + rows * rowBytes);
    char* to = out.data() + start;
    for (std::size_t k = 0; k < rows; ++k) {
        to = writeText(to, finished);
        *to++ = ',';
        to = writeInteger(to, static_cast<long long>(k + 1));
        *to++ = ',';
        to = writeText(to, cell(k));
        *to++ = ',';
        to = writeInteger(to, record.intervalsMs[k]);
        *to++ = ',';
        if (mean)
            to = writeTenThousandths(to, *mean - 10 * record.intervalsMs[k]);
        *to++ = ',';
        // The hold of the key of the character the interval starts from.
        if (journal && journal->keys[k].holdMs)
            to = writeInteger(to, *journal->keys[k].holdMs);
        *to++ = ',';
        if (journal && k + 1 < refused.size())
            to = writeInteger(to, refused[k + 1]);
        *to++ = ',';
        to = writeText(to, trialText);
        *to++ = ',';
        if (k + 1 < line.size())
            to = writeText(to, cell(k + 1));
        *to++ = ',';
        if (record.beatMs)
            to = writeInteger(to, *record.beatMs);
        to = writeText(to, RowEnd);
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

}  // namespace tastoro
