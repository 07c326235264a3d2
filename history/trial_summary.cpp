/*
 * Builds a history list row from a trial record. The record's own figures are copied in, or the
 * line is replayed when it has none, and the row is then judged for damage.
 */
#include "trial_summary.h"

#include "plausible.h"
#include "beat_score.h"
#include "replay.h"

namespace tastoro {

TrialSummary summaryOf(const TrialRecord& record)
{
    const std::optional<TrialFigures> figures
        = record.figures ? record.figures : replayFigures(record.line, record.intervalsMs);
    TrialSummary row;
    if (figures)
        static_cast<TrialFigures&>(row) = *figures;
    else
        row.end = record.end;
    row.id = record.id;
    row.profileId = record.profileId;
    row.finished = QDateTime::fromString(QString::fromStdString(record.finishedUtc), Qt::ISODateWithMs);
    const std::size_t shown = std::min<std::size_t>(record.line.size(), SummaryLineStart);
    // The cut counts whole characters of 32 bits, so it cannot split one that QString stores as
    // two units.
    row.lineStart = QString::fromUcs4(record.line.data(), static_cast<qsizetype>(shown));
    if (record.journal)
        row.refused = static_cast<std::int64_t>(record.journal->refusals.size());
    row.damaged = !figures || !plausibleSummary(row);
    // Comes after damaged is set, because setBeat leaves a damaged row without a beat.
    setBeat(row, record.beatMs, record.intervalsMs);
    return row;
}

void setBeat(TrialSummary& summary, std::optional<int> beatMs, std::span<const std::int64_t> intervalsMs)
{
    if (!beatMs || *beatMs <= 0 || summary.damaged)
        return;
    summary.beatMs = beatMs;
    summary.onBeatShare = rhythm::scoreAgainstBeat(intervalsMs, *beatMs).onBeatShare;
}

}  // namespace tastoro
