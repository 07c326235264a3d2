// A line for drilling one thing the typist picked: a letter pair or a single
// key. Unlike the weak-pair line, which spreads over ten pairs, nearly every
// word of this one holds the chosen pair or key, so it comes up again and
// again within one line.
#pragma once

#include "random_line.h"
#include "word_pool.h"

#include <string>

namespace tastoro::wordlines {

// What a drill line is asked for, made usable on the pool's script: one
// character (a key) or two (a pair, a space standing for a word boundary),
// letters lowered with the script's case map. Empty when it cannot be in a
// line of plain words at all: a sign, a digit, another script's letter, two
// spaces.
std::u32string drillTarget(std::u32string_view chosen, Script script);

// How often `target` comes up in `line` (overlapping pairs counted each).
int drillCount(std::u32string_view line, std::u32string_view target);

// Wanted in every line and, when the words allow, at least this often.
inline constexpr int DrillTimes = 3;

// Words of the pool joined by single spaces, none twice, as long as the
// weak-pair line (the common words' full line, never over 60 characters),
// in which words holding `chosen` are taken whenever one still fits. A
// capital in `chosen` is held as a word's first letter, as in prose: "Ж"
// and "Пр" by words starting with ж and пр, " П" by words starting with п,
// each written with the capital; a capital no word can open with ("аП",
// "ПР", and "В ", as no word of a line is one letter) gets no line. Common words first, the rest of the
// pool when the common ones hold it fewer than a line's worth of times. Of a
// few tries the line where it comes up most is kept, stopping at the first
// with DrillTimes. Empty when no word holds it (or it is no drill target,
// see drillTarget); the work is bounded either way.
std::u32string makeDrillLine(const WordPool& pool, std::u32string_view chosen, DrawSource& source);

}  // namespace tastoro::wordlines
