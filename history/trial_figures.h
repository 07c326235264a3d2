// The numeric figures of a trial, from the engine's finished record or by
// replaying the kept raw data through the engine.
#pragma once

#include "trial_record.h"

namespace tastoro {

struct TypingTrial;

TrialFigures figuresOf(const std::u32string& line, const std::vector<std::int64_t>& intervalsMs);
// The same from a trial the engine has just finished.
TrialFigures figuresOf(const TypingTrial& finished);

// ISO 8601 in UTC with milliseconds: the form kept in the history.
std::string isoUtc(const QDateTime& time);

}  // namespace tastoro
