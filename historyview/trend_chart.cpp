/*
 * Draws daily figures on one chart with two vertical scales: milliseconds at the left for the
 * medians and the drilled marks, counts at the right. The constructor builds the series and axes
 * once, and they are refilled from then on. setDays() goes through clear() first, so nothing of
 * the pair shown before remains, then fills the series and fits the axes to them.
 */
#include "trend_chart.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace tastoro {

// Days are counted from 1 January 1970, so day 1 is the start of 2 January 1970 in local time.
// Stepping by calendar date keeps the points at the day's start when a clock change makes a day 23
// or 25 hours long.
qint64 dayStartMs(std::int32_t day)
{
    return QDate(1970, 1, 1).addDays(day).startOfDay().toMSecsSinceEpoch();
}

TrendChart::TrendChart(QWidget* parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("TrendChart"));
    setAccessibleName(tr("По дням"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(120);

    auto* chart = new QChart;
    // The legend names each line with its unit, so the axes need no titles.
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setMargins(QMargins(2, 2, 2, 2));
    median_ = new QLineSeries;
    median_->setName(tr("Медиана (мс)"));
    median_->setPointsVisible(true);
    count_ = new QLineSeries;
    count_->setName(tr("Раз за день"));
    QPen dashed = count_->pen();
    dashed.setStyle(Qt::DashLine);
    count_->setPen(dashed);
    drilled_ = new QScatterSeries;
    drilled_->setName(tr("Тренировка"));
    drilled_->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    drilled_->setMarkerSize(11);
    drilled_->setColor(QColor(0xff9800));
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{count_, median_, drilled_})
        chart->addSeries(series);
    time_ = new QDateTimeAxis;
    time_->setFormat(QStringLiteral("dd.MM"));
    msAxis_ = new QValueAxis;
    msAxis_->setLabelFormat(QStringLiteral("%.0f"));
    countAxis_ = new QValueAxis;
    countAxis_->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(time_, Qt::AlignBottom);
    chart->addAxis(msAxis_, Qt::AlignLeft);
    chart->addAxis(countAxis_, Qt::AlignRight);
    // A series can be attached to an axis only once both are in the chart, so this follows
    // addSeries and addAxis. The drilled marks share the median's scale because they are placed on
    // its points.
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{median_, drilled_}) {
        series->attachAxis(time_);
        series->attachAxis(msAxis_);
    }
    count_->attachAxis(time_);
    count_->attachAxis(countAxis_);
    // setChart() gives up the view's previous chart without deleting it, so that is done here.
    // clear() comes after, since it writes its title to the chart now set.
    QChart* old = this->chart();
    setChart(chart);
    delete old;
    clear(tr("Выберите строку таблицы, чтобы увидеть её по дням"));
}

void TrendChart::clear(const QString& hint)
{
    for (QXYSeries* series : std::initializer_list<QXYSeries*>{median_, count_, drilled_})
        series->clear();
    chart()->setTitle(hint);
    // Empty axes would only count 0 and 1.
    for (QAbstractAxis* axis : std::initializer_list<QAbstractAxis*>{time_, msAxis_, countAxis_})
        axis->setVisible(false);
    const QDateTime today = QDate::currentDate().startOfDay();
    time_->setRange(today.addDays(-7), today);
    msAxis_->setRange(0, 1);
    countAxis_->setRange(0, 1);
}

void TrendChart::setDays(const QString& what, std::span<const DayFigures> days)
{
    clear(tr("%1 по дням").arg(what));
    if (days.empty()) {
        chart()->setTitle(tr("%1: не набиралось").arg(what));
        return;
    }
    for (QAbstractAxis* axis : std::initializer_list<QAbstractAxis*>{time_, msAxis_, countAxis_})
        axis->setVisible(true);
    QList<QPointF> medians, counts, drilled;
    double highestMs = 0, highestCount = 0;
    for (const DayFigures& d : days) {
        const auto x = static_cast<double>(dayStartMs(d.day));
        counts.append({x, static_cast<double>(d.typed)});
        highestCount = std::max(highestCount, static_cast<double>(d.typed));
        // A day without a median still has its count; the median line then joins the days on
        // either side.
        if (!std::isnan(d.medianMs)) {
            medians.append({x, d.medianMs});
            highestMs = std::max(highestMs, d.medianMs);
        }
    }
    // A drilled day's mark sits on its median, or on the axis without one.
    for (const DayFigures& d : days)
        if (d.drilled)
            drilled.append({static_cast<double>(dayStartMs(d.day)), std::isnan(d.medianMs) ? 0 : d.medianMs});
    median_->replace(medians);
    count_->replace(counts);
    drilled_->replace(drilled);
    // A single day still gets a span to stand in.
    const QDateTime first = QDate(1970, 1, 1).addDays(days.front().day).startOfDay();
    const QDateTime last = QDate(1970, 1, 1).addDays(days.back().day).startOfDay();
    time_->setRange(first.addDays(-1), last.addDays(1));
    // One tick a day where they fit: the range has a spare day at each end, so days 10 to 14 span
    // 9 to 15 and get 4 + 3 = 7 ticks. The days must come in ascending order, as the first and
    // last bound the range.
    time_->setTickCount(std::clamp(static_cast<int>(days.back().day - days.front().day) + 3, 2, 8));
    // A tenth of headroom: a highest median of 200 asks for 220. The floor of 1 keeps the range
    // from being empty when no day has a median. The tick count is set first because the rounding
    // works from it.
    msAxis_->setRange(0, std::max(1.0, highestMs * 1.1));
    msAxis_->setTickCount(4);
    msAxis_->applyNiceNumbers();
    countAxis_->setRange(0, std::max(1.0, highestCount * 1.1));
    countAxis_->setTickCount(4);
    countAxis_->applyNiceNumbers();
}

}  // namespace tastoro
