// Speed and arrhythmia of every kept trial over time, on two value axes;
// or, for the trials typed with the rhythm coach alone, the tempo of the
// beat and the share of intervals on it. The chart keeps a compact copy of
// the numbers it needs per trial, so a trial kept later is added without
// reading the list again; only the pair of series shown is worked out.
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
    enum class Shown { Figures, Coach };
    struct Point {
        qint64 ms;  // finished, since the epoch
        double speed;
        double arrhythmia;
        int beatMs;  // 0 for a trial typed without the beat
        float onBeatPct;
    };

    explicit ProgressChart(QWidget* parent = nullptr);
    void setTrials(const std::vector<TrialSummary>& trials);
    void addTrials(const std::vector<TrialSummary>& trials);
    // The points of a list, oldest first; on any thread, as a long list's
    // take longer than the window may stop answering.
    static std::vector<Point> pointsOf(const std::vector<TrialSummary>& trials);
    void setPoints(std::vector<Point> points);
    void setShown(Shown shown);
    Shown shown() const { return shown_; }

    // Speed or tempo, on the left axis; arrhythmia or the on-beat share, on the right.
    QLineSeries* leftSeries() const { return speed_; }
    QLineSeries* rightSeries() const { return arrhythmia_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    static Point pointOf(const TrialSummary& trial);
    void redrawWhenSeen();
    void redraw();

    std::vector<Point> points_;  // oldest first
    bool redrawPending_ = false;
    Shown shown_ = Shown::Figures;
    QLineSeries* speed_ = nullptr;
    QLineSeries* arrhythmia_ = nullptr;
    QDateTimeAxis* time_ = nullptr;
    QValueAxis* speedAxis_ = nullptr;
    QValueAxis* arrhythmiaAxis_ = nullptr;
};

}  // namespace tastoro
