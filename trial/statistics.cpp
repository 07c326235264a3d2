#include "statistics.h"

#include "number_text.h"
#include "utf8_text.h"

namespace tastoro {

TrialResults computeStatistics(TypingTrial& trial, std::string_view separator, ResultTexts texts)
{
    const bool written = texts == ResultTexts::Written;
    TrialResults results;
    TrialFigures& figures = results.record.figures.emplace();
    const int n = trial.RefLength;
    const int intervals = n - 1;

    trial.TotalTime = 0;
    trial.AbsDevSum = 0;
    trial.Active = false;
    if (written)
        results.length = integerText(n);
    figures.length = n;

    for (int k = 0; k < intervals; ++k)
        trial.TotalTime += trial.Intervals[static_cast<std::size_t>(k)];
    const double T = trial.TotalTime;

    // Quotients and differences stay in extended precision until they are
    // written as text; only the rounded texts come back as doubles.
    trial.MeanTime = roundedTo(static_cast<long double>(T) / intervals, 4, separator);
    const double m = trial.MeanTime;

    if (written)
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
        if (written) {
            results.table.push_back(utf8(trial.RefText[i]));
            results.table.push_back(generalText(x, separator) + "  " + generalText(d, separator));
        }
    }
    trial.NextPos = n;
    trial.MeanDev = roundedTo(static_cast<long double>(trial.AbsDevSum) / intervals, 4, separator);
    const double D = trial.MeanDev;

    if (written) {
        results.totalTime = generalText(T, separator);
        results.meanDeviation = generalText(D, separator);
    }
    figures.meanDeviationS = D;
    // Dividing by zero is reported, never shown as an infinity; the figures
    // that could not be computed stay empty rather than keeping old values.
    if (T == 0) {
        results.failureMessage = "Floating point division by zero";
        figures.end = TrialEnd::TotalTimeZero;
        return results;
    }
    // The numbers are the same quotients as the texts, before rounding.
    const long double speed = static_cast<long double>(n) / T * 60;
    if (written)
        results.speed = fixedText(speed, 3, separator);
    figures.speedCpm = static_cast<double>(speed);
    if (written)
        results.meanInterval = generalText(m, separator);
    figures.meanIntervalS = m;
    if (m == 0) {
        results.failureMessage = "Invalid floating point operation";
        figures.end = TrialEnd::MeanIntervalZero;
        return results;
    }
    const long double arrhythmia = static_cast<long double>(D) / m * 100;
    if (written)
        results.arrhythmia = fixedText(arrhythmia, 3, separator);
    figures.arrhythmiaPct = static_cast<double>(arrhythmia);
    return results;
}

}  // namespace tastoro
