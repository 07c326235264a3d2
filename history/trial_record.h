// What the history keeps of a trial: when it finished, the reference line
// and every interval in whole milliseconds. The figures are not kept; they
// are recomputed from these by the trial engine (replay.h) when shown.
#pragma once

#include <QDateTime>
#include <QString>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tastoro {

// How the trial ended: with every figure, or with one of the two failure
// messages of the statistics.
enum class TrialEnd : int {
    Figures = 0,
    TotalTimeZero = 1,     // "Floating point division by zero"
    MeanIntervalZero = 2,  // "Invalid floating point operation"
};

// A trial's figures as numbers, kept beside the raw data for sorting and
// charting; NaN where the figure could not be computed.
struct TrialFigures {
    bool valid = false;  // false for a record the engine cannot replay
    int length = 0;
    double speedCpm = NAN;
    double meanIntervalS = NAN;
    double meanDeviationS = NAN;
    double arrhythmiaPct = NAN;
    TrialEnd end = TrialEnd::Figures;
};

struct TrialRecord {
    qint64 id = 0;            // 0 until stored
    std::string finishedUtc;  // ISO 8601 with milliseconds, e.g. 2026-12-16T06:20:00.125Z
    std::u32string line;
    std::vector<std::int64_t> intervalsMs;
    TrialEnd end = TrialEnd::Figures;
    // Known when the trial has just been typed; otherwise the store replays it.
    std::optional<TrialFigures> figures;
};

// One row of the history's list, with the figures as numbers for sorting
// and charting; NaN where the figure could not be computed.
struct TrialSummary {
    qint64 id = 0;
    QDateTime finished;  // UTC
    QString lineStart;
    int length = 0;
    double speedCpm = NAN;
    double meanIntervalS = NAN;
    double meanDeviationS = NAN;
    double arrhythmiaPct = NAN;
    TrialEnd end = TrialEnd::Figures;
};

}  // namespace tastoro
