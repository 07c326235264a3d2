// A trial as the figures per key and per pair read it from the history: its
// reference line, its n - 1 intervals in whole milliseconds (intervalsMs[k-1]
// is the interval that ends at line[k]) and, for trials typed since the
// journal has been kept, what the journal noted of each keystroke.
#pragma once

#include "keystroke_journal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tastoro {

struct KeptTrial {
    std::u32string line;
    std::vector<std::int64_t> intervalsMs;
    std::optional<KeystrokeJournal> journal;
    // When it finished, in milliseconds since the epoch, and the typist's
    // local day it finished on (days since 1970-01-01); both 0 when unknown.
    std::int64_t finishedMs = 0;
    std::int32_t day = 0;
    // Typed on a line made to drill pairs: the weak pairs' or a chosen one.
    bool drill = false;
};

// At least two characters, one interval fewer than characters, none negative.
bool intervalsFit(const KeptTrial& trial);

// One key per character, every hold from 0 to a day, and every refusal
// inside the line with the line's own character as the one expected.
bool journalFits(const KeystrokeJournal& journal, std::u32string_view line);

}  // namespace tastoro
