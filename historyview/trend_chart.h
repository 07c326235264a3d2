// One pair or key over time: its median interval and how often it was
// typed, one point a day, with the days it was drilled marked.
#pragma once

#include "daily_figures.h"

#include <QChartView>

#include <span>

class QDateTimeAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace tastoro {

class TrendChart : public QChartView {
    Q_OBJECT
public:
    explicit TrendChart(QWidget* parent = nullptr);

    // `what` names the pair or key in the title.
    void setDays(const QString& what, std::span<const DayFigures> days);
    // No pair or key chosen: the title says what to do.
    void clear(const QString& hint);

    QLineSeries* medianSeries() const { return median_; }
    QLineSeries* countSeries() const { return count_; }
    QScatterSeries* drilledSeries() const { return drilled_; }

private:
    QLineSeries* median_;
    QLineSeries* count_;
    QScatterSeries* drilled_;
    QDateTimeAxis* time_;
    QValueAxis* msAxis_;
    QValueAxis* countAxis_;
};

// The local midnight that starts a day, as a chart's time in milliseconds.
qint64 dayStartMs(std::int32_t day);

}  // namespace tastoro
