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
    struct Point {
        qint64 ms;  // finished, since the epoch
        double speed;
        double arrhythmia;
    };

    explicit ProgressChart(QWidget* parent = nullptr);
    void setTrials(const std::vector<TrialSummary>& trials);
    void addTrials(const std::vector<TrialSummary>& trials);
    // The points of a list, oldest first; on any thread, as a long list's
    // take longer than the window may stop answering.
    static std::vector<Point> pointsOf(const std::vector<TrialSummary>& trials);
    void setPoints(std::vector<Point> points);

protected:
    void showEvent(QShowEvent* event) override;

private:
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
