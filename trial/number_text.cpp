/*
 * Turns numbers into decimal text and back without the C locale. Both writers of fractional
 * numbers reduce the value to a Decimal of at most 18 digits, round that again in decimal, and
 * then lay out sign, integer part and decimals; the sign comes from the original value, since
 * Decimal holds the magnitude alone. Reading swaps the caller's separator for a point and parses
 * the whole text, and rounding to places is a write followed by a read.
 */
#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace tastoro {

namespace {

// A non-negative decimal number 0.d1d2...dj x 10^exponent; no digits means 0.
struct Decimal {
    // Has no trailing zeros once dropTrailingZeros has run, so an empty string is the one form of
    // zero.
    std::string digits;
    // 12.5 is digits 125 with exponent 2, and 0.05 is digit 5 with exponent -1.
    int exponent = 0;

    // Positions outside the stored digits read as zero, which supplies the zeros of 1000 after its
    // single digit and those of 0.001 before it.
    char digitAt(int i) const
    {
        return i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0';
    }
};

void dropTrailingZeros(Decimal& d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.exponent = 0;
}

// The magnitude rounded to 18 significant digits, to nearest. to_chars is
// exact and ignores the C locale.
Decimal eighteenDigits(long double value)
{
    char buffer[64];
    const long double magnitude = std::fabs(value);
    // Most values are doubles already, and the double conversion is several
    // times faster; both give the exact decimal expansion rounded to nearest.
    const double asDouble = static_cast<double>(magnitude);
    const auto [end, ec]
        = asDouble == magnitude
              ? std::to_chars(std::begin(buffer), std::end(buffer), asDouble, std::chars_format::scientific, 17)
              : std::to_chars(std::begin(buffer), std::end(buffer), magnitude, std::chars_format::scientific, 17);
    Decimal d;
    if (ec != std::errc())
        return d;
    // "d.ddddddddddddddddde+XX"
    const char* p = buffer;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.')
            d.digits += *p;
    int exponent = 0;
    if (p != end)
        std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    d.exponent = exponent + 1;
    dropTrailingZeros(d);
    return d;
}

// Keeps the first `kept` digits, rounding half away from zero on the first
// digit dropped. `kept` may be zero or negative.
void roundToDigits(Decimal& d, int kept)
{
    if (kept >= static_cast<int>(d.digits.size()))
        return;
    // The value is then less than a tenth of the last place kept: 0.0004 to two places has
    // exponent -3, so kept is -1 and the result is zero.
    if (kept < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(kept)] >= '5';
    d.digits.resize(static_cast<std::size_t>(kept));
    if (up) {
        int i = kept - 1;
        for (; i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9'; --i)
            d.digits[static_cast<std::size_t>(i)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            // The kept digits were all nines, or none were kept: 9.996 to two places goes from 999
            // to 000 and then 1000 with exponent 2, and 0.6 to no places becomes 1 with exponent
            // 1.
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    dropTrailingZeros(d);
}

bool isZero(const Decimal& d)
{
    return d.digits.empty();
}

std::string integerPart(const Decimal& d)
{
    if (isZero(d) || d.exponent <= 0)
        return "0";
    std::string text;
    for (int i = 0; i < d.exponent; ++i)
        text += d.digitAt(i);
    return text;
}

}  // namespace

std::string integerText(long long value)
{
    char buffer[24];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string fixedText(long double value, int decimals, std::string_view separator)
{
    Decimal d = eighteenDigits(value);
    if (!isZero(d))
        roundToDigits(d, d.exponent + decimals);

    std::string text;
    // Decided after rounding, so -0.00004 to four places is written without a minus.
    if (std::signbit(value) && !isZero(d))
        text += '-';
    text += integerPart(d);
    if (decimals > 0) {
        text += separator;
        for (int j = 0; j < decimals; ++j)
            text += d.digitAt(d.exponent + j);
    }
    return text;
}

std::string generalText(long double value, std::string_view separator)
{
    Decimal d = eighteenDigits(value);
    roundToDigits(d, 15);
    if (isZero(d))
        return "0";

    std::string text;
    if (std::signbit(value))
        text += '-';
    const int digitCount = static_cast<int>(d.digits.size());
    if (d.exponent >= -3 && d.exponent <= 15) {
        text += integerPart(d);
        // Index of the first decimal digit, negative for small numbers: 0.0012 has exponent -2, so
        // the loop writes two zeros before 12.
        const int first = std::max(d.exponent, 0) - std::max(-d.exponent, 0);
        if (first < digitCount) {
            text += separator;
            for (int i = first; i < digitCount; ++i)
                text += d.digitAt(i);
        }
    } else {
        text += d.digits[0];
        if (digitCount > 1) {
            text += separator;
            text.append(d.digits, 1);
        }
        text += 'E';
        text += integerText(d.exponent - 1);
    }
    return text;
}

double readNumber(std::string_view text, std::string_view separator)
{
    std::string plain;
    const auto at = separator.empty() ? std::string_view::npos : text.find(separator);
    if (at == std::string_view::npos) {
        plain = text;
    } else {
        plain.append(text.substr(0, at));
        plain += '.';
        plain.append(text.substr(at + separator.size()));
    }
    double value = 0;
    const char* first = plain.data();
    const char* last = first + plain.size();
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // A text read only in part, such as 12x, counts as no number, and so does one too large for a
    // double.
    if (ec != std::errc() || end != last)
        return 0;
    return value;
}

double roundedTo(long double value, int decimals, std::string_view separator)
{
    return readNumber(fixedText(value, decimals, separator), separator);
}

}  // namespace tastoro
