// One row of the history's list: a kept trial's figures as numbers, read
// from their own columns for sorting and charting, without replaying it.
#pragma once

#include "trial_history.h"

#include <QDateTime>
#include <QString>

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

namespace tastoro {

struct TrialSummary : TrialFigures {
    qint64 id = 0;
    QDateTime finished;  // UTC
    QString lineStart;
    int stepMs = 0;                       // the keyboard's timing step; 0 when not known
    std::optional<std::int64_t> refused;  // refused keystrokes; unknown for a trial kept before the journal
    qint64 profileId = 1;                 // the keyboard profile it was typed in
    std::optional<int> beatMs;            // the coach's tempo, for a trial typed with the beat
    double onBeatShare = NAN;             // of its intervals within the beat's band; NaN without the beat
    // Its numbers are beyond what a trial can hold (a hand-edited or
    // damaged row): listed as such, left out of the charts and the export.
    bool damaged = false;
};

// How many characters of the line a summary keeps.
constexpr int SummaryLineStart = 40;

// The summary of a trial being written; its figures are the record's own or,
// when it has none, replayed.
TrialSummary summaryOf(const TrialRecord& record);

// Sets the beat of a summary and the share of `intervalsMs` on it; a tempo
// below a millisecond is no beat.
void setBeat(TrialSummary& summary, std::optional<int> beatMs, std::span<const std::int64_t> intervalsMs);

}  // namespace tastoro
