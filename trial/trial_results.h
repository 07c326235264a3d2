// What the end of a trial hands on: the six figures as texts and the
// interval table for the window, and the trial as it is kept, with the same
// figures as numbers, for the history.
#pragma once

#include "trial_record.h"

#include <string>
#include <vector>

namespace tastoro {

struct TrialResults {
    // Empty when the figure could not be computed (see failureMessage).
    std::string speed;          // characters per minute, fixed 3
    std::string length;         // number of characters, integer
    std::string totalTime;      // seconds, general
    std::string meanInterval;   // seconds, general
    std::string meanDeviation;  // mean absolute deviation, seconds, general
    std::string arrhythmia;     // per cent, fixed 3

    // Two lines per interval: the character it starts from, then
    // "<interval>  <deviation>".
    std::vector<std::string> table;

    // "Floating point division by zero" when the total time is 0,
    // "Invalid floating point operation" when the mean interval is 0;
    // empty when every figure was computed.
    std::string failureMessage;

    // Everything but its finish time, which the window stamps; its figures
    // are always there.
    TrialRecord record;
};

}  // namespace tastoro
