#include "trial_figures.h"

#include "replay.h"

namespace tastoro {

TrialFigures figuresOf(const std::u32string& line, const std::vector<std::int64_t>& intervalsMs)
{
    TypingTrial trial;
    if (!replayTrial(trial, line, intervalsMs, "."))
        return {};
    return figuresOf(trial);
}

TrialFigures figuresOf(const TypingTrial& trial)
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

std::string isoUtc(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

}  // namespace tastoro
