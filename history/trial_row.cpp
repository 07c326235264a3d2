/*
 * Turns a trial record into the bound values of one INSERT, and a selected row back into a record.
 * Both directions go by position, so the column lists in the header and the order here have to
 * change together. A missing journal, beat or line source is stored as NULL and read back as
 * missing. Figures are written beside the raw data but not read back here.
 */
#include "trial_row.h"

#include "intervals_text.h"
#include "journal_text.h"
#include "replay.h"
#include "schema.h"
#include "timing_step.h"

#include <QSqlQuery>
#include <QVariant>

namespace tastoro {

namespace {

// The texts of the numeric columns are ASCII when they are valid; anything
// else fails their parsing alike once made UTF-8.
std::string utf8Of(const QVariant& value)
{
    const QString text = value.toString();
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(text.size()));
    // The common case: ASCII, copied without a QByteArray in between.
    const QChar* from = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // One character outside ASCII drops the partial copy and converts the whole text instead.
        if (from[i].unicode() >= 0x80)
            return text.toStdString();
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(from[i].unicode());
    }
    return bytes;
}

}  // namespace

std::optional<TrialRecord> decodeTrialRow(const QSqlQuery& query)
{
    // Parsed first, so a row with bad intervals gives up before anything else is converted.
    std::optional<std::vector<std::int64_t>> intervals = parseIntervals(utf8Of(query.value(3)));
    if (!intervals)
        return std::nullopt;
    TrialRecord record;
    record.id = query.value(0).toLongLong();
    record.finishedUtc = query.value(1).toString().toStdString();
    record.line = query.value(2).toString().toStdU32String();
    record.intervalsMs = std::move(*intervals);
    record.end = static_cast<TrialEnd>(query.value(4).toInt());
    const QVariant journal = query.value(5);
    // The line must be decoded by now: its size counts whole code points, so a character that
    // takes two QChars counts as one.
    if (!journal.isNull())
        record.journal = parseJournal(utf8Of(journal), record.line.size());
    record.profileId = query.value(6).toLongLong();
    const QVariant beat = query.value(7);
    // toInt() would turn NULL into 0, which is not the same as no beat.
    if (!beat.isNull())
        record.beatMs = beat.toInt();
    record.lineSource = query.value(8).toString().toStdString();
    return record;
}

void bindTrialInsert(QSqlQuery& query, const TrialRecord& record)
{
    const std::optional<TrialFigures> figures
        = record.figures ? record.figures : replayFigures(record.line, record.intervalsMs);
    // When neither the record nor the replay has figures, the four measures are NaN, the length is
    // NULL and the end is the record's own.
    const TrialFigures f = figures.value_or(TrialFigures{});
    query.addBindValue(QString::fromStdString(record.finishedUtc));
    query.addBindValue(QString::fromUcs4(record.line.data(), static_cast<qsizetype>(record.line.size())));
    query.addBindValue(QString::fromStdString(intervalsText(record.intervalsMs)));
    query.addBindValue(static_cast<int>(figures ? f.end : record.end));
    query.addBindValue(figures ? QVariant(f.length) : QVariant());
    query.addBindValue(sqlNumber(f.speedCpm));
    query.addBindValue(sqlNumber(f.meanIntervalS));
    query.addBindValue(sqlNumber(f.meanDeviationS));
    query.addBindValue(sqlNumber(f.arrhythmiaPct));
    query.addBindValue(record.journal ? QVariant(QString::fromStdString(journalText(*record.journal)))
                                      : QVariant(QMetaType(QMetaType::QString)));
    query.addBindValue(static_cast<qint64>(timingStepMs(record.intervalsMs)));
    query.addBindValue(static_cast<qint64>(record.profileId));
    query.addBindValue(record.beatMs ? QVariant(*record.beatMs) : QVariant(QMetaType(QMetaType::Int)));
    query.addBindValue(record.lineSource.empty() ? QVariant(QMetaType(QMetaType::QString))
                                                 : QVariant(QString::fromStdString(record.lineSource)));
}

}  // namespace tastoro
