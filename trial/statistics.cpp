#include "statistics.h"

#include "number_text.h"

namespace tastoro {

namespace {

// One code point as UTF-8; a value that is no code point becomes U+FFFD.
std::string utf8(char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace

TrialResults computeStatistics(TypingTrial& trial, std::string_view separator)
{
    TrialResults results;
    const int n = trial.RefLength;
    const int intervals = n - 1;

    trial.TotalTime = 0;
    trial.AbsDevSum = 0;
    trial.Active = 0;
    results.Label2 = integerText(n);

    for (int k = 0; k < intervals; ++k)
        trial.TotalTime += trial.Intervals[static_cast<std::size_t>(k)];
    const double T = trial.TotalTime;

    // Quotients and differences stay in extended precision until they are
    // written as text; only the rounded texts come back as doubles.
    trial.MeanTime = roundedTo(static_cast<long double>(T) / intervals, 4, separator);
    const double m = trial.MeanTime;

    results.table.reserve(2 * static_cast<std::size_t>(intervals));
    for (int k = 0; k < intervals; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const double x = trial.Intervals[i];
        const double d = roundedTo(static_cast<long double>(m) - x, 4, separator);
        trial.Deviations[i] = d;
        if (d > 0)
            trial.AbsDevSum += d;
        else
            trial.AbsDevSum -= d;
        results.table.push_back(utf8(trial.RefText[i]));
        results.table.push_back(generalText(x, separator) + "  " + generalText(d, separator));
    }
    trial.NextPos = n;
    trial.MeanDev = roundedTo(static_cast<long double>(trial.AbsDevSum) / intervals, 4, separator);
    const double D = trial.MeanDev;

    results.Label10 = generalText(T, separator);
    results.Label11 = generalText(D, separator);
    // Dividing by zero is reported, never shown as an infinity; the figures
    // that could not be computed stay empty rather than keeping old values.
    if (T == 0) {
        results.failureMessage = "Floating point division by zero";
        return results;
    }
    results.Label1 = fixedText(static_cast<long double>(n) / T * 60, 3, separator);
    results.Label3 = generalText(m, separator);
    if (m == 0) {
        results.failureMessage = "Invalid floating point operation";
        return results;
    }
    results.Label18 = fixedText(static_cast<long double>(D) / m * 100, 3, separator);
    return results;
}

}  // namespace tastoro
