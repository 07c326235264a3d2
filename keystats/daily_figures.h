// Each pair's and each key's figures day by day, for the chart of one pair
// or key over time: how often it was typed, the median of its clean
// intervals, and whether it was drilled that day (typed on a drill line
// that held it). Intervals are told apart as in key_figures.h: pauses and
// intervals holding a refusal count as typed, not in the median.
#pragma once

#include "kept_trial.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace tastoro {

struct DayFigures {
    std::int32_t day = 0;  // as KeptTrial::day
    std::int64_t typed = 0;
    std::int64_t clean = 0;
    double medianMs = NAN;
    bool drilled = false;
};

class DailyFigures {
public:
    // Days in order, only those it was typed on; empty when never.
    std::span<const DayFigures> pair(char32_t first, char32_t second) const;
    std::span<const DayFigures> key(char32_t character) const;

private:
    friend DailyFigures computeDailyFigures(std::span<const KeptTrial> trials);
    struct Stretch {
        std::uint32_t start = 0;
        std::uint32_t size = 0;
    };
    std::span<const DayFigures> of(const std::unordered_map<std::uint64_t, Stretch>& index, std::uint64_t key) const;

    std::vector<DayFigures> days_;
    std::unordered_map<std::uint64_t, Stretch> pairs_;
    std::unordered_map<std::uint64_t, Stretch> keys_;
};

DailyFigures computeDailyFigures(std::span<const KeptTrial> trials);

}  // namespace tastoro
