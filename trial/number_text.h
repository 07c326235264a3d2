// Number texts of the statistics: integer, fixed with 3 or 4 decimals,
// general (15 significant digits), and reading a text back.
//
// They never consult the C library's locale: the decimal separator is passed
// in, so the same digits come out whatever LC_NUMERIC the toolkit has set.
#pragma once

#include <string>
#include <string_view>

namespace tastoro {

std::string integerText(long long value);

// Magnitude rounded to 18 significant digits, then to `decimals` places half
// away from zero; "-" only when the rounded magnitude is not zero.
std::string fixedText(long double value, int decimals, std::string_view separator);

// Shortest form with at most 15 significant digits; fixed notation for
// magnitudes from 0.0001 up to 1E15, exponent notation ("1.2345E-5") beyond.
std::string generalText(long double value, std::string_view separator);

// The double nearest to the decimal number a text writes (with `separator`
// as its decimal separator). Returns 0 for a text that is not a number.
double readNumber(std::string_view text, std::string_view separator);

// Rounding by way of texts: the fixed text read back into a double.
double roundedTo(long double value, int decimals, std::string_view separator);

}  // namespace tastoro
