// The figures and the interval table of a complete trial.
#pragma once

#include "trial_results.h"
#include "typing_trial.h"

#include <string_view>

namespace tastoro {

// Ends the trial (Active 0, NextPos left at RefLength) and fills TotalTime,
// MeanTime, Deviations, AbsDevSum and MeanDev. Needs RefLength >= 2 and every
// interval measured.
TrialResults computeStatistics(TypingTrial& trial, std::string_view separator);

}  // namespace tastoro
