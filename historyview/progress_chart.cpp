/*
 * Turns trial summaries into points and draws them as two lines over time, each against its own
 * value axis. points_ is kept oldest first, and redraw works out the series, axes, title and
 * accessible text from it and shown_ every time. setPoints redraws at once, while addTrials and
 * setShown go through redrawWhenSeen, which leaves the work to the event loop or, for a hidden
 * chart, to showEvent. Both modes use the same two series, so speed_ can hold the tempo and
 * arrhythmia_ the on-beat share.
 */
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
    // A series can be attached only to an axis its chart already has, so the series and axes are
    // added first.
    speed_->attachAxis(time_);
    speed_->attachAxis(speedAxis_);
    arrhythmia_->attachAxis(time_);
    arrhythmia_->attachAxis(arrhythmiaAxis_);
    // The view starts with a chart of its own, and setChart gives that one back to the caller, who
    // has to delete it.
    QChart* old = this->chart();
    setChart(chart);
    delete old;
    redraw();
}

ProgressChart::Point ProgressChart::pointOf(const TrialSummary& t)
{
    // A trial without a beat is stored with beatMs 0, which redraw skips in coach mode. The share
    // is a fraction, so 0.85 becomes 85 %.
    return {t.finished.toMSecsSinceEpoch(), t.speedCpm, t.arrhythmiaPct, t.beatMs.value_or(0),
            static_cast<float>(t.onBeatShare * 100)};
}

std::vector<ProgressChart::Point> ProgressChart::pointsOf(const std::vector<TrialSummary>& trials)
{
    std::vector<Point> points;
    points.reserve(trials.size());
    // Damaged rows have no figures to trust.
    for (const TrialSummary& t : trials)
        if (!t.damaged)
            points.push_back(pointOf(t));
    // The list comes newest first.
    const auto older = [](const Point& a, const Point& b) { return a.ms < b.ms; };
    // Read backwards, a newest-first list is already ascending, so a plain reversal does and the
    // sort is spared. A list in another order is sorted, with trials of equal time left in the
    // order they came.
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

// The points must come oldest first, as pointsOf returns them: addTrials searches them by time and
// redraw takes the first and last as the ends of the time axis.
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
        const Point point = pointOf(t);
        // The search lands behind points of the same time, so equal ones keep their order of
        // arrival, and a late, older trial still goes where it belongs.
        const auto place = std::upper_bound(points_.begin(), points_.end(), point,
                                            [](const Point& a, const Point& b) { return a.ms < b.ms; });
        points_.insert(place, point);
    }
    redrawWhenSeen();
}

void ProgressChart::setShown(Shown shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    redrawWhenSeen();
}

void ProgressChart::redrawWhenSeen()
{
    // Drawn on a turn of its own, after the row is in the list, and only
    // when it can be seen.
    if (redrawPending_)
        return;
    // Several changes in one turn share a single redraw. If the chart is hidden when the timer
    // fires, the flag stays set and showEvent draws instead. With this as the timer's context,
    // nothing runs once the chart is destroyed.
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
    // Cleared by every redraw, a direct one included, so that the next change can queue again.
    redrawPending_ = false;
    const bool coach = shown_ == Shown::Coach;
    struct Sample {
        qint64 ms;
        double left;
        double right;
    };
    std::vector<Sample> samples;
    samples.reserve(coach ? 0 : points_.size());
    for (const Point& p : points_) {
        if (!coach)
            samples.push_back({p.ms, p.speed, p.arrhythmia});
        else if (p.beatMs > 0)
            samples.push_back({p.ms, static_cast<double>(p.beatMs), p.onBeatPct});
    }
    const std::size_t count = samples.size();
    // More points than the chart has pixels only cost time to stroke: past
    // MaxPoints, each point is the mean of a run of consecutive trials.
    const std::size_t group = std::max<std::size_t>((count + MaxPoints - 1) / MaxPoints, 1);
    QList<QPointF> leftPoints, rightPoints;
    double leftMax = 0, rightMax = 0;
    // Up to 1000 samples the group is 1; 1001 give (1001 + 999) / 1000 = 2, hence 501 points, the
    // last of a single trial.
    for (std::size_t first = 0; first < count; first += group) {
        const std::size_t last = std::min(count, first + group);
        double time = 0, leftSum = 0, rightSum = 0;
        int lefts = 0, rights = 0;
        for (std::size_t i = first; i < last; ++i) {
            const Sample& p = samples[i];
            time += static_cast<double>(p.ms);
            // A NaN figure is left out of its own mean only: the sum is divided by the number of
            // real values, while the time is averaged over the whole run. A run with no real value
            // on one side adds no point there.
            if (!std::isnan(p.left)) {
                leftSum += p.left;
                ++lefts;
            }
            if (!std::isnan(p.right)) {
                rightSum += p.right;
                ++rights;
            }
        }
        const double x = time / static_cast<double>(last - first);
        if (lefts > 0) {
            leftPoints.append({x, leftSum / lefts});
            leftMax = std::max(leftMax, leftSum / lefts);
        }
        if (rights > 0) {
            rightPoints.append({x, rightSum / rights});
            rightMax = std::max(rightMax, rightSum / rights);
        }
    }
    const QString title = coach ? tr("Прогресс с ритм-тренером") : tr("Прогресс");
    chart()->setTitle(group > 1 ? tr("%1 (точка — среднее %2 испытаний подряд)").arg(title, countText(group)) : title);
    speed_->setName(coach ? tr("Темп (мс)") : tr("Скорость (зн/мин)"));
    arrhythmia_->setName(coach ? tr("В такт (%)") : tr("Аритмия (%)"));
    speedAxis_->setTitleText(coach ? tr("мс") : tr("зн/мин"));
    arrhythmiaAxis_->setLabelFormat(coach ? QStringLiteral("%.0f") : QStringLiteral("%.1f"));
    // replace swaps the whole list in one step, where appending point by point would notify the
    // chart each time.
    speed_->replace(leftPoints);
    arrhythmia_->replace(rightPoints);
    speed_->setPointsVisible(leftPoints.size() <= MarkedPointsUpTo);
    arrhythmia_->setPointsVisible(rightPoints.size() <= MarkedPointsUpTo);

    if (count > 0) {
        QDateTime first = QDateTime::fromMSecsSinceEpoch(samples.front().ms).toLocalTime();
        QDateTime last = QDateTime::fromMSecsSinceEpoch(samples.back().ms).toLocalTime();
        // A single trial would give an axis of no length, so it is put in the middle of two
        // minutes.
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
    // A highest value of 300 gives a range up to 330 before it is rounded to even ticks. With no
    // points, or only zeros, 100 keeps the axis from collapsing.
    speedAxis_->setRange(0, leftMax > 0 ? leftMax * 1.1 : 100);
    // A share never passes 100 %.
    arrhythmiaAxis_->setRange(0, coach ? 100 : rightMax > 0 ? rightMax * 1.1 : 100);
    speedAxis_->applyNiceNumbers();
    arrhythmiaAxis_->applyNiceNumbers();

    if (count == 0) {
        setAccessibleDescription(coach ? tr("Нет испытаний, набранных с ритм-тренером")
                                       : tr("Нет сохранённых испытаний"));
    } else {
        // The last trial itself, not the mean of the last group, so the spoken figures are exact
        // even when the line is averaged.
        const Sample& latest = samples.back();
        setAccessibleDescription((coach ? tr("Испытаний с ритм-тренером: %1; последнее: темп %2 мс, в такт %3 %")
                                        : tr("Испытаний: %1; последнее: скорость %2 зн/мин, аритмия %3 %"))
                                     .arg(count)
                                     .arg(QLocale().toString(latest.left, 'f', coach ? 0 : 1))
                                     .arg(QLocale().toString(latest.right, 'f', coach ? 0 : 1)));
    }
}

}  // namespace tastoro
