/*
 * Finds a trial's step by testing candidates against its intervals, then turns a step into an
 * expected error and a percentage floor.
 */
#include "timing_step.h"

#include <cmath>

namespace tastoro {
namespace {

bool nearMultiple(std::int64_t ms, std::int64_t step)
{
    // % keeps the sign of ms, so the rest is brought above zero: -1 with step 8 gives 7, which
    // counts as near.
    const std::int64_t rest = ((ms % step) + step) % step;
    return rest <= 1 || rest == step - 1;
}

}  // namespace

std::int64_t timingStepMs(std::span<const std::int64_t> intervalsMs)
{
    if (intervalsMs.size() < StepNeedsIntervals)
        return 1;
    // Candidates run from the largest down, since multiples of 16 fit 8 as well.
    for (std::int64_t step : StepCandidatesMs) {
        std::size_t near = 0;
        for (std::int64_t ms : intervalsMs)
            near += nearMultiple(ms, step);
        if (near * 10 >= intervalsMs.size() * 9)
            return step;
    }
    return 1;
}

double stepErrorMs(std::int64_t stepMs)
{
    return static_cast<double>(stepMs) / 3;
}

double arrhythmiaFloorPct(std::int64_t stepMs, double meanIntervalMs)
{
    if (!(meanIntervalMs > 0))
        return NAN;
    return stepErrorMs(stepMs) / meanIntervalMs * 100;
}

}  // namespace tastoro
