#include "csv_export.h"

#include "number_text.h"
#include "replay.h"
#include "utf8_text.h"

namespace tastoro {

namespace {

constexpr std::string_view RowEnd = "\r\n";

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
    return std::string("finished_utc,position,character,interval_ms,deviation_s,hold_ms,refused_before")
           + std::string(RowEnd);
}

void appendTrialCsv(std::string& out, const TrialRecord& record)
{
    TypingTrial trial;
    const bool replayed = replayTrial(trial, record.line, record.intervalsMs, ".").has_value();
    const std::string finished = csvField(record.finishedUtc);
    // Refusals by the interval they fell in: the one that ends at the
    // character that was expected.
    std::vector<int> refused(record.line.size(), 0);
    if (record.journal)
        for (const JournalRefusal& r : record.journal->refusals)
            if (r.position > 0 && static_cast<std::size_t>(r.position) < refused.size())
                ++refused[static_cast<std::size_t>(r.position)];
    for (std::size_t k = 0; k < record.intervalsMs.size() && k < record.line.size(); ++k) {
        out += finished;
        out += ',';
        out += integerText(static_cast<long long>(k + 1));
        out += ',';
        out += csvField(utf8(record.line[k]));
        out += ',';
        out += integerText(record.intervalsMs[k]);
        out += ',';
        if (replayed)
            out += generalText(trial.Deviations[k], ".");
        out += ',';
        // The hold of the key of the character the interval starts from.
        if (record.journal && k < record.journal->keys.size() && record.journal->keys[k].holdMs)
            out += integerText(*record.journal->keys[k].holdMs);
        out += ',';
        if (record.journal)
            out += integerText(refused[k + 1]);
        out += RowEnd;
    }
}

}  // namespace tastoro
