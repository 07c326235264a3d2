// Speed and arrhythmia of every kept trial over time, on two value axes.
// The chart keeps a compact copy of the three numbers it needs per trial,
// so a trial kept later is added without reading the list again.
#pragma once

#include "trial_summary.h"

#include <QChartView>

#include <vector>

class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

namespace tastoro {

class ProgressChart : public QChartView {
    Q_OBJECT
public:
    explicit ProgressChart(QWidget* parent = nullptr);
    void setTrials(const std::vector<TrialSummary>& trials);
    void addTrials(const std::vector<TrialSummary>& trials);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Point {
        qint64 ms;  // finished, since the epoch
        double speed;
        double arrhythmia;
    };
    void add(const TrialSummary& trial);
    void redraw();

    std::vector<Point> points_;  // oldest first
    bool redrawPending_ = false;
    QLineSeries* speed_ = nullptr;
    QLineSeries* arrhythmia_ = nullptr;
    QDateTimeAxis* time_ = nullptr;
    QValueAxis* speedAxis_ = nullptr;
    QValueAxis* arrhythmiaAxis_ = nullptr;
};

}  // namespace tastoro
