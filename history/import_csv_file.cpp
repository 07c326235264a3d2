// Reading a CSV file this program exported back into trials: the rows of
// one trial are consecutive, positions 1, 2, 3 and so on, each naming the
// character its interval starts from and the one it ends on, so the line is
// the characters of the rows and the last row's next character, and the
// intervals are the rows' intervals. The deviations, holds and refusals
// are figures of the trial and are worked out again; the keystroke journal
// is not in the file, so an imported trial has none.
//
// A row that cannot be a trial's row (a missing field, a number that is not
// one, a position out of turn, a character that is not one character) makes
// its whole trial refused; the trials before and after it are imported.
#include "import_source.h"
#include "plausible.h"

#include <QCoreApplication>
#include <QFile>

#include <charconv>
#include <string>
#include <vector>

namespace tastoro {

namespace {

constexpr qint64 ChunkBytes = 1 << 20;

// Exports since the rhythm coach end with the beat's tempo (Beat).
enum Field { Finished, Position, Character, Interval, Deviation, Hold, Refused, Trial, Next, Beat };

QString tr(const char* text)
{
    return QCoreApplication::translate("HistoryImport", text);
}

// RFC 4180 records read a chunk at a time; a record cut by the end of a
// chunk is read again once more of the file is in.
class CsvRecords {
public:
    explicit CsvRecords(QFile& file) : file_(file) {}

    bool next(std::vector<std::string>& fields)
    {
        for (;;) {
            const std::size_t start = pos_;
            if (parse(fields))
                return true;
            pos_ = start;
            if (eof_)
                return finishLast(fields);
            refill();
        }
    }
    qint64 consumed() const { return consumed_ + static_cast<qint64>(pos_); }

private:
    void refill()
    {
        consumed_ += static_cast<qint64>(pos_);
        buffer_.erase(0, pos_);
        pos_ = 0;
        const std::size_t had = buffer_.size();
        buffer_.resize(had + ChunkBytes);
        const qint64 got = file_.read(buffer_.data() + had, ChunkBytes);
        buffer_.resize(had + static_cast<std::size_t>(std::max<qint64>(got, 0)));
        if (got <= 0)
            eof_ = true;
    }

    // A last record without a line end.
    bool finishLast(std::vector<std::string>& fields)
    {
        if (pos_ >= buffer_.size())
            return false;
        buffer_ += "\r\n";
        return parse(fields);
    }

    // One record from pos_, false when the buffer ends first.
    bool parse(std::vector<std::string>& fields)
    {
        fields.clear();
        std::string field;
        std::size_t i = pos_;
        const std::size_t n = buffer_.size();
        for (;;) {
            field.clear();
            if (i < n && buffer_[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= n)
                        return false;
                    if (buffer_[i] == '"') {
                        if (i + 1 >= n)
                            return false;
                        if (buffer_[i + 1] != '"') {
                            ++i;
                            break;
                        }
                        ++i;
                    }
                    field += buffer_[i++];
                }
            }
            while (i < n && buffer_[i] != ',' && buffer_[i] != '\r' && buffer_[i] != '\n')
                field += buffer_[i++];
            if (i >= n)
                return false;
            fields.push_back(field);
            if (buffer_[i] == ',') {
                ++i;
                continue;
            }
            if (buffer_[i] == '\r') {
                if (i + 1 >= n)
                    return false;
                if (buffer_[i + 1] == '\n')
                    ++i;
            }
            pos_ = i + 1;
            return true;
        }
    }

    QFile& file_;
    std::string buffer_;
    std::size_t pos_ = 0;
    qint64 consumed_ = 0;
    bool eof_ = false;
};

bool integer(const std::string& text, long long& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The one character a cell holds.
bool character(const std::string& text, char32_t& c)
{
    const QList<uint> points = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4();
    if (points.size() != 1 || points[0] == 0xFFFD)
        return false;
    c = static_cast<char32_t>(points[0]);
    return true;
}

// A row read as a trial's row; `whole` when it has every field, `ok` when
// each of them reads.
struct Row {
    bool whole = false;
    bool ok = false;
    long long position = 0;
    long long interval = 0;
    std::optional<int> beatMs;
    char32_t from = 0;
    char32_t to = 0;
};

Row rowOf(const std::vector<std::string>& fields, std::size_t fieldCount)
{
    Row row;
    row.whole = fields.size() == fieldCount;
    row.ok = row.whole && !fields[Finished].empty() && integer(fields[Position], row.position)
             && integer(fields[Interval], row.interval) && character(fields[Character], row.from)
             && character(fields[Next], row.to);
    long long beat = 0;
    if (row.ok && fieldCount > Beat && !fields[Beat].empty()) {
        row.ok = integer(fields[Beat], beat) && beat > 0 && beat <= 60000;
        row.beatMs = static_cast<int>(beat);
    }
    return row;
}

// The rows of one trial as they come.
struct Group {
    std::string trial;
    bool open = false;
    bool bad = false;
    TrialRecord record;
    bool hasNext = false;
    char32_t next = 0;
};

}  // namespace

SourceRead readCsvFile(const QString& path, TaskProgress& progress, const TrialSink& sink)
{
    SourceRead read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.refused = true;
        read.why = tr("файл не открывается (%1)").arg(file.errorString());
        return read;
    }
    progress.total = file.size();
    CsvRecords records(file);
    std::vector<std::string> fields;
    std::vector<std::string> header = {"finished_utc", "position",       "character", "interval_ms",   "deviation_s",
                                       "hold_ms",      "refused_before", "trial",     "next_character"};
    const bool headerRead = records.next(fields);
    if (headerRead && fields.size() == header.size() + 1)
        header.push_back("beat_ms");
    if (!headerRead || fields != header) {
        read.refused = true;
        read.why = tr("файл — не CSV-файл, выгруженный Tastoro");
        return read;
    }

    Group group;
    // Hands the trial gathered so far over; false when the reading stops.
    auto close = [&]() {
        if (!group.open)
            return true;
        group.open = false;
        if (!group.bad && group.hasNext) {
            group.record.line.push_back(group.next);
            if (!plausibleIntervals(group.record.intervalsMs, group.record.line.size()))
                group.bad = true;
        }
        if (group.bad || !group.hasNext)
            return sink(std::nullopt);
        return sink(std::move(group.record));
    };
    while (records.next(fields)) {
        progress.done = records.consumed();
        if (progress.cancelled)
            return read;
        const Row row = rowOf(fields, header.size());
        const std::string trial = row.whole ? fields[Trial] : std::string();
        // A row of another trial, or the first row of one, starts it.
        if (!group.open || (row.whole && (trial != group.trial || (row.ok && row.position == 1)))) {
            if (!close())
                return read;
            group = Group{};
            group.open = true;
            group.trial = trial;
            group.record.finishedUtc = row.whole ? fields[Finished] : std::string();
            group.record.beatMs = row.beatMs;
        }
        const auto expected = static_cast<long long>(group.record.intervalsMs.size()) + 1;
        const bool fits = row.ok && row.position == expected && fields[Finished] == group.record.finishedUtc
                          && (!group.hasNext || group.next == row.from);
        if (!fits) {
            // Rows after a bad one are out of turn only because of it.
            if (!row.ok || !group.bad)
                ++read.badRows;
            group.bad = true;
            continue;
        }
        group.record.line.push_back(row.from);
        group.record.intervalsMs.push_back(row.interval);
        group.hasNext = true;
        group.next = row.to;
    }
    progress.done = progress.total.load();
    close();
    return read;
}

}  // namespace tastoro
