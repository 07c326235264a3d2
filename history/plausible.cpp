#include "plausible.h"

#include "replay.h"

#include <cmath>

namespace tastoro {

namespace {

constexpr double MaxKeptSeconds = MaxKeptIntervalMs / 1000.0;

// Within [0, top], or not computed.
bool inRange(double value, double top)
{
    return std::isnan(value) || (value >= 0 && value <= top);
}

}  // namespace

bool plausibleIntervals(const std::vector<std::int64_t>& intervalsMs, std::size_t lineLength)
{
    if (lineLength < 2 || intervalsMs.size() + 1 != lineLength)
        return false;
    for (std::int64_t ms : intervalsMs)
        if (ms < 0 || ms > MaxKeptIntervalMs)
            return false;
    return true;
}

bool plausibleSummary(const TrialSummary& s)
{
    const int end = static_cast<int>(s.end);
    if (!s.finished.isValid() || end < static_cast<int>(TrialEnd::Figures)
        || end > static_cast<int>(TrialEnd::MeanIntervalZero) || s.length < 2)
        return false;
    // The total time is at least a millisecond when the speed is computed.
    const double fastest = s.length * 60'000.0;
    // Under 200 % by definition; rounding the mean and the deviation to four
    // decimals lifts a trial of sub-millisecond means above that, but never
    // near this bound.
    constexpr double MaxArrhythmiaPct = 1000;
    return inRange(s.speedCpm, fastest) && inRange(s.meanIntervalS, MaxKeptSeconds)
           && inRange(s.meanDeviationS, MaxKeptSeconds) && inRange(s.arrhythmiaPct, MaxArrhythmiaPct);
}

}  // namespace tastoro
