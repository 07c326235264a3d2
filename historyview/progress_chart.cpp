#include "progress_chart.h"

#include "figure_texts.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QTimer>
#include <QValueAxis>

#include <algorithm>

namespace tastoro {

namespace {

// Markers help while there are few points; with many they only clutter.
constexpr int MarkedPointsUpTo = 60;
constexpr std::size_t MaxPoints = 1000;

}  // namespace

ProgressChart::ProgressChart(QWidget* parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("ProgressChart"));
    setAccessibleName(tr("График прогресса"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(240, 160);

    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    speed_ = new QLineSeries;
    speed_->setName(tr("Скорость (зн/мин)"));
    arrhythmia_ = new QLineSeries;
    arrhythmia_->setName(tr("Аритмия (%)"));
    chart->addSeries(speed_);
    chart->addSeries(arrhythmia_);
    time_ = new QDateTimeAxis;
    time_->setTitleText(tr("Время"));
    speedAxis_ = new QValueAxis;
    speedAxis_->setTitleText(tr("зн/мин"));
    speedAxis_->setLabelFormat(QStringLiteral("%.0f"));
    arrhythmiaAxis_ = new QValueAxis;
    arrhythmiaAxis_->setTitleText(tr("%"));
    arrhythmiaAxis_->setLabelFormat(QStringLiteral("%.1f"));
    chart->addAxis(time_, Qt::AlignBottom);
    chart->addAxis(speedAxis_, Qt::AlignLeft);
    chart->addAxis(arrhythmiaAxis_, Qt::AlignRight);
    speed_->attachAxis(time_);
    speed_->attachAxis(speedAxis_);
    arrhythmia_->attachAxis(time_);
    arrhythmia_->attachAxis(arrhythmiaAxis_);
    QChart* old = this->chart();
    setChart(chart);
    delete old;
    redraw();
}

std::vector<ProgressChart::Point> ProgressChart::pointsOf(const std::vector<TrialSummary>& trials)
{
    std::vector<Point> points;
    points.reserve(trials.size());
    // Damaged rows have no figures to trust.
    for (const TrialSummary& t : trials)
        if (!t.damaged)
            points.push_back({t.finished.toMSecsSinceEpoch(), t.speedCpm, t.arrhythmiaPct});
    // The list comes newest first.
    const auto older = [](const Point& a, const Point& b) { return a.ms < b.ms; };
    if (std::is_sorted(points.rbegin(), points.rend(), older))
        std::reverse(points.begin(), points.end());
    else
        std::stable_sort(points.begin(), points.end(), older);
    return points;
}

void ProgressChart::setTrials(const std::vector<TrialSummary>& trials)
{
    setPoints(pointsOf(trials));
}

void ProgressChart::setPoints(std::vector<Point> points)
{
    points_ = std::move(points);
    redraw();
}

void ProgressChart::addTrials(const std::vector<TrialSummary>& trials)
{
    for (const TrialSummary& t : trials) {
        if (t.damaged)
            continue;
        // Nearly always the newest: in place at the end.
        const Point point{t.finished.toMSecsSinceEpoch(), t.speedCpm, t.arrhythmiaPct};
        const auto place = std::upper_bound(points_.begin(), points_.end(), point,
                                            [](const Point& a, const Point& b) { return a.ms < b.ms; });
        points_.insert(place, point);
    }
    // Drawn on a turn of its own, after the row is in the list, and only
    // when it can be seen.
    if (redrawPending_)
        return;
    redrawPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            redraw();
    });
}

void ProgressChart::showEvent(QShowEvent* event)
{
    QChartView::showEvent(event);
    if (redrawPending_)
        redraw();
}

void ProgressChart::redraw()
{
    redrawPending_ = false;
    const std::size_t count = points_.size();
    // More points than the chart has pixels only cost time to stroke: past
    // MaxPoints, each point is the mean of a run of consecutive trials.
    const std::size_t group = std::max<std::size_t>((count + MaxPoints - 1) / MaxPoints, 1);
    QList<QPointF> speedPoints, arrhythmiaPoints;
    double speedMax = 0, arrhythmiaMax = 0;
    for (std::size_t first = 0; first < count; first += group) {
        const std::size_t last = std::min(count, first + group);
        double time = 0, speedSum = 0, arrhythmiaSum = 0;
        int speeds = 0, arrhythmias = 0;
        for (std::size_t i = first; i < last; ++i) {
            const Point& p = points_[i];
            time += static_cast<double>(p.ms);
            if (!std::isnan(p.speed)) {
                speedSum += p.speed;
                ++speeds;
            }
            if (!std::isnan(p.arrhythmia)) {
                arrhythmiaSum += p.arrhythmia;
                ++arrhythmias;
            }
        }
        const double x = time / static_cast<double>(last - first);
        if (speeds > 0) {
            speedPoints.append({x, speedSum / speeds});
            speedMax = std::max(speedMax, speedSum / speeds);
        }
        if (arrhythmias > 0) {
            arrhythmiaPoints.append({x, arrhythmiaSum / arrhythmias});
            arrhythmiaMax = std::max(arrhythmiaMax, arrhythmiaSum / arrhythmias);
        }
    }
    chart()->setTitle(group > 1 ? tr("Прогресс (точка — среднее %1 испытаний подряд)").arg(countText(group))
                                : tr("Прогресс"));
    speed_->replace(speedPoints);
    arrhythmia_->replace(arrhythmiaPoints);
    speed_->setPointsVisible(speedPoints.size() <= MarkedPointsUpTo);
    arrhythmia_->setPointsVisible(arrhythmiaPoints.size() <= MarkedPointsUpTo);

    if (count > 0) {
        QDateTime first = QDateTime::fromMSecsSinceEpoch(points_.front().ms).toLocalTime();
        QDateTime last = QDateTime::fromMSecsSinceEpoch(points_.back().ms).toLocalTime();
        if (first == last) {
            first = first.addSecs(-60);
            last = last.addSecs(60);
        }
        time_->setRange(first, last);
        const qint64 span = first.secsTo(last);
        time_->setFormat(span < 86400         ? QStringLiteral("HH:mm:ss")
                         : span < 365 * 86400 ? QStringLiteral("dd.MM HH:mm")
                                              : QStringLiteral("dd.MM.yy"));
    }
    speedAxis_->setRange(0, speedMax > 0 ? speedMax * 1.1 : 100);
    arrhythmiaAxis_->setRange(0, arrhythmiaMax > 0 ? arrhythmiaMax * 1.1 : 100);
    speedAxis_->applyNiceNumbers();
    arrhythmiaAxis_->applyNiceNumbers();

    if (count == 0) {
        setAccessibleDescription(tr("Нет сохранённых испытаний"));
    } else {
        const Point& latest = points_.back();
        setAccessibleDescription(tr("Испытаний: %1; последнее: скорость %2 зн/мин, аритмия %3 %")
                                     .arg(count)
                                     .arg(QLocale().toString(latest.speed, 'f', 1))
                                     .arg(QLocale().toString(latest.arrhythmia, 'f', 1)));
    }
}

}  // namespace tastoro
