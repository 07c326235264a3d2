// What a kept trial can hold. The file is read as untrusted input: it may
// have been edited by hand or damaged in a way SQLite does not notice, and
// a number beyond these bounds marks its row as damaged instead of reaching
// the arithmetic of the figures and charts.
#pragma once

#include "trial_summary.h"

#include <cstdint>
#include <vector>

namespace tastoro {

// Every interval within 0 and MaxKeptIntervalMs, one fewer than characters.
bool plausibleIntervals(const std::vector<std::int64_t>& intervalsMs, std::size_t lineLength);

// The figures (NaN where not computed), the way it ended and its time.
bool plausibleSummary(const TrialSummary& summary);

}  // namespace tastoro
