// Kept trials as CSV (RFC 4180): a header row, then one row per interval
// with the trial's finish time, the position and character the interval
// starts from, the interval in milliseconds, its deviation in seconds, the
// hold of that character's key in milliseconds and the number of refused
// characters typed within the interval (both empty for a trial kept without
// a journal, or with one that does not fit its line; the hold also when it
// is not known), then the trial's stored id and the character the interval
// ends on, so that a script can group the rows by trial and count every
// pair of consecutive characters from the file alone. Last, the beat's tempo
// in milliseconds when the trial was typed to the rhythm coach's beat, empty
// otherwise: a column added at the end, so readers of the earlier columns
// read on unchanged.
// UTF-8, CRLF line ends, numbers with a point whatever the locale.
//
// Text is never altered to defuse spreadsheet formulas: the only free text
// is a single character per cell, too short to form one, and scripts must
// read back exactly what was typed.
//
// An export writes hundreds of megabytes, so the rows are appended in place
// without a string per cell, and the deviations are worked out in whole
// ten-thousandths of a second instead of by replaying the trial: the mean
// is rounded exactly as the engine rounds it, and every interval is a whole
// number of milliseconds, so each deviation is exact in those units.
#pragma once

#include "trial_history.h"

#include <string>
#include <string_view>
#include <vector>

namespace tastoro {

// One field, quoted (with quotes doubled) when it holds a comma, a quote or
// a line break.
std::string csvField(std::string_view text);

std::string csvHeader();

// The rows of one trial, appended to `out`.
void appendTrialCsv(std::string& out, const TrialRecord& record);

}  // namespace tastoro
