// Speed and arrhythmia of every kept trial over time, on two value axes.
#pragma once

#include "trial_summary.h"

#include <QChartView>

#include <vector>

namespace tastoro {

class ProgressChart : public QChartView {
    Q_OBJECT
public:
    explicit ProgressChart(QWidget* parent = nullptr);
    void setTrials(const std::vector<TrialSummary>& trials);
};

}  // namespace tastoro
