// The rhythm of one trial: a bar per interval, labelled with the character
// it starts from, the mean interval as a line and the mean deviation as a
// band around it. A trial typed to the rhythm coach's beat shows the beat
// too, with its ±10 % band, and the drift from it as a line of its own.
//
// The chart is read at whatever size the window gives it: bars are labelled
// only as often as their characters fit under them (every bar, or every
// n-th), the title is wrapped to the chart's width, and the seconds axis
// steps in round numbers.
#pragma once

#include "trial_summary.h"

#include <QChartView>

#include <optional>
#include <string>

class QCategoryAxis;

namespace tastoro {

class RhythmChart : public QChartView {
    Q_OBJECT
public:
    // More bars than this would be thinner than a pixel; the rest are left out
    // and the title says so.
    static constexpr int maxBars = 300;

    // A seconds axis from 0 to `top` in `intervals` round steps of 1, 2 or
    // 5 times a power of ten, written with `decimals` decimals.
    struct RoundTicks {
        double step = 0;
        double top = 0;
        int intervals = 0;
        int decimals = 0;
    };
    // The fewest round steps, at most `maxIntervals`, that reach `highest`.
    static RoundTicks roundTicks(double highest, int maxIntervals = 5);

    explicit RhythmChart(QWidget* parent = nullptr);
    // Without figures, the trial is replayed for them; one whose numbers are
    // beyond what a trial can hold is shown as damaged.
    void setTrial(const std::optional<TrialRecord>& trial);
    void setDamaged();
    int barCount() const { return bars_; }
    // How many bars apart the labels are: 1 labels every bar.
    int labelStep() const { return labelStep_; }
    // The beat the trial was typed to, if it was: its line, its ±10 % band
    // and the drift are drawn too.
    std::optional<int> beatMs() const { return beatMs_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void replaceChart(QChart* chart);
    void labelBars();
    void wrapTitle();

    int bars_ = 0;
    int labelStep_ = 1;
    std::u32string line_;
    // Its lines before wrapping.
    QString title_;
    QString figuresText_;
    std::optional<int> beatMs_;
    QString beatText_;
    QCategoryAxis* characters_ = nullptr;
};

}  // namespace tastoro
