// The rhythm of one trial: a bar per interval, labelled with the character
// it starts from, the mean interval as a line and the mean deviation as a
// band around it.
#pragma once

#include "trial_summary.h"

#include <QChartView>

#include <optional>

namespace tastoro {

class RhythmChart : public QChartView {
    Q_OBJECT
public:
    // More bars than this would be thinner than a pixel; the rest are left out
    // and the title says so.
    static constexpr int maxBars = 300;

    explicit RhythmChart(QWidget* parent = nullptr);
    // Without figures, the trial is replayed for them; one whose numbers are
    // beyond what a trial can hold is shown as damaged.
    void setTrial(const std::optional<TrialRecord>& trial);
    void setDamaged();
    int barCount() const { return bars_; }
    // The trial's keyboard timing step and the arrhythmia floor it sets.
    QString stepText() const { return stepText_; }

private:
    void replaceChart(QChart* chart);

    int bars_ = 0;
    QString stepText_;
};

}  // namespace tastoro
