// What the end of a trial hands on: the six figures as texts for the
// window, the same figures as numbers for keeping and charting, and the
// interval table.
#pragma once

#include <cmath>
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

// The figures as numbers; NaN where a figure could not be computed.
struct TrialFigures {
    int length = 0;
    double speedCpm = NAN;
    double meanIntervalS = NAN;
    double meanDeviationS = NAN;
    double arrhythmiaPct = NAN;
    TrialEnd end = TrialEnd::Figures;
};

struct TrialResults {
    // Empty when the figure could not be computed (see failureMessage).
    std::string speed;          // characters per minute, fixed 3
    std::string length;         // number of characters, integer
    std::string totalTime;      // seconds, general
    std::string meanInterval;   // seconds, general
    std::string meanDeviation;  // mean absolute deviation, seconds, general
    std::string arrhythmia;     // per cent, fixed 3

    TrialFigures figures;

    // Two lines per interval: the character it starts from, then
    // "<interval>  <deviation>".
    std::vector<std::string> table;

    // "Floating point division by zero" when the total time is 0,
    // "Invalid floating point operation" when the mean interval is 0;
    // empty when every figure was computed.
    std::string failureMessage;
};

}  // namespace tastoro
