// What the end of a trial hands to the window: the six figures as texts,
// keyed by the English value labels, and the interval table.
#pragma once

#include <string>
#include <vector>

namespace tastoro {

struct TrialResults {
    // Empty when the figure could not be computed (see failureMessage).
    std::string Label1;   // speed, characters per minute, fixed 3
    std::string Label2;   // number of characters, integer
    std::string Label10;  // total time, general
    std::string Label3;   // mean interval, general
    std::string Label11;  // mean absolute deviation, general
    std::string Label18;  // arrhythmia, per cent, fixed 3

    // Two lines per interval: the character it starts from, then
    // "<interval>  <deviation>".
    std::vector<std::string> table;

    // "Floating point division by zero" when the total time is 0,
    // "Invalid floating point operation" when the mean interval is 0;
    // empty when every figure was computed.
    std::string failureMessage;
};

}  // namespace tastoro
