// The numeric figures of a kept trial, by replaying it through the engine.
#pragma once

#include "trial_record.h"

namespace tastoro {

struct TrialFigures {
    bool valid = false;  // false for a record the engine cannot replay
    int length = 0;
    double speedCpm = NAN;
    double meanIntervalS = NAN;
    double meanDeviationS = NAN;
    double arrhythmiaPct = NAN;
    TrialEnd end = TrialEnd::Figures;
};

TrialFigures figuresOf(const std::u32string& line, const std::vector<std::int64_t>& intervalsMs);

// ISO 8601 in UTC with milliseconds: the form kept in the history.
std::string isoUtc(const QDateTime& time);

}  // namespace tastoro
