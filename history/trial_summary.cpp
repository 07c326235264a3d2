#include "trial_summary.h"

#include "plausible.h"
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
    row.lineStart = QString::fromUcs4(record.line.data(), static_cast<qsizetype>(shown));
    if (record.journal)
        row.refused = static_cast<std::int64_t>(record.journal->refusals.size());
    row.damaged = !figures || !plausibleSummary(row);
    return row;
}

}  // namespace tastoro
