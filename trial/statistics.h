// The figures and the interval table of a complete trial.
#pragma once

#include "trial_results.h"
#include "typing_trial.h"

#include <string_view>

namespace tastoro {

// Ends the trial (not Active, NextPos left at RefLength) and fills
// TotalTime, MeanTime, Deviations, AbsDevSum and MeanDev. Needs RefLength >= 2
// and every interval measured. Of the record it fills the figures alone.
TrialResults computeStatistics(TypingTrial& trial, std::string_view separator);

}  // namespace tastoro
