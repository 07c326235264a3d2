// The figures and the interval table of a complete trial.
#pragma once

#include "trial_results.h"
#include "typing_trial.h"

#include <string_view>

namespace tastoro {

// Whether the results carry their texts and the interval table, or only the
// figures as numbers (a replay of kept trials needs no texts, and writing
// them is most of its time).
enum class ResultTexts { Written, Skipped };

// Ends the trial (not Active, NextPos left at RefLength) and fills
// TotalTime, MeanTime, Deviations, AbsDevSum and MeanDev. Needs RefLength >= 2
// and every interval measured. Of the record it fills the figures alone; the
// figures are the same whether or not the texts are written.
TrialResults computeStatistics(TypingTrial& trial, std::string_view separator,
                               ResultTexts texts = ResultTexts::Written);

}  // namespace tastoro
