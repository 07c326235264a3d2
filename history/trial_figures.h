// The numeric figures of a trial, from the engine's finished record or by
// replaying the kept raw data through the engine.
//
// The finished-record form is inline: the main window uses it without
// linking the history.
#pragma once

#include "trial_record.h"
#include "typing_trial.h"

namespace tastoro {

TrialFigures figuresOf(const std::u32string& line, const std::vector<std::int64_t>& intervalsMs);

// The same from a trial the engine has just finished.
inline TrialFigures figuresOf(const TypingTrial& trial)
{
    TrialFigures figures;
    if (trial.RefLength < 2 || trial.Active != 0)
        return figures;
    figures.valid = true;
    figures.length = trial.RefLength;
    figures.meanDeviationS = trial.MeanDev;
    if (trial.TotalTime == 0) {
        figures.end = TrialEnd::TotalTimeZero;
        return figures;
    }
    figures.speedCpm = static_cast<double>(static_cast<long double>(trial.RefLength) / trial.TotalTime * 60);
    figures.meanIntervalS = trial.MeanTime;
    if (trial.MeanTime == 0) {
        figures.end = TrialEnd::MeanIntervalZero;
        return figures;
    }
    figures.arrhythmiaPct = static_cast<double>(static_cast<long double>(trial.MeanDev) / trial.MeanTime * 100);
    return figures;
}

// ISO 8601 in UTC with milliseconds: the form kept in the history.
inline std::string isoUtc(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

}  // namespace tastoro
