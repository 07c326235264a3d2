// The figures per key and per pair as the history window writes them, with
// the locale's decimal separator.
#pragma once

#include "key_figures.h"

#include <QString>

namespace tastoro {

// A character as it shows in a list: a space as a visible mark.
QString shownCharacter(char32_t c);
QString shownPair(char32_t first, char32_t second);

// A count with the locale's grouping of thousands, as every count of the
// history window is written: "100,000", or "100 000" in Russian.
QString countText(long long count);

// "182", "21,5" and so on; an empty text for a figure that is not known.
QString msText(double ms);
QString percentText(double fraction, bool isFraction);

// The whole line of figures of a key, for its tooltip and description.
QString keyFiguresText(const KeyFigures& key);

}  // namespace tastoro
