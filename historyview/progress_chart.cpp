#include "progress_chart.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QLineSeries>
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
    setMinimumSize(320, 220);
    setTrials({});
}

void ProgressChart::setTrials(const std::vector<TrialSummary>& trials)
{
    auto* chart = new QChart;
    chart->setTitle(tr("Прогресс"));
    chart->legend()->setAlignment(Qt::AlignBottom);

    std::vector<const TrialSummary*> ordered;
    ordered.reserve(trials.size());
    for (const TrialSummary& t : trials)
        ordered.push_back(&t);
    std::sort(ordered.begin(), ordered.end(),
              [](const TrialSummary* a, const TrialSummary* b) { return a->finished < b->finished; });

    auto* speed = new QLineSeries;
    speed->setName(tr("Скорость (зн/мин)"));
    auto* arrhythmia = new QLineSeries;
    arrhythmia->setName(tr("Аритмия (%)"));
    // More points than the chart has pixels only cost time to stroke: past
    // MaxPoints, each point is the mean of a run of consecutive trials.
    const std::size_t group = (ordered.size() + MaxPoints - 1) / MaxPoints;
    QList<QPointF> speedPoints, arrhythmiaPoints;
    double speedMax = 0, arrhythmiaMax = 0;
    for (std::size_t first = 0; first < ordered.size(); first += std::max<std::size_t>(group, 1)) {
        const std::size_t last = std::min(ordered.size(), first + std::max<std::size_t>(group, 1));
        double time = 0, speedSum = 0, arrhythmiaSum = 0;
        int speeds = 0, arrhythmias = 0;
        for (std::size_t i = first; i < last; ++i) {
            const TrialSummary* t = ordered[i];
            time += static_cast<double>(t->finished.toMSecsSinceEpoch());
            if (!std::isnan(t->speedCpm)) {
                speedSum += t->speedCpm;
                ++speeds;
            }
            if (!std::isnan(t->arrhythmiaPct)) {
                arrhythmiaSum += t->arrhythmiaPct;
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
    if (group > 1)
        chart->setTitle(tr("Прогресс (точка — среднее %1 испытаний подряд)").arg(group));
    speed->replace(speedPoints);
    arrhythmia->replace(arrhythmiaPoints);
    speed->setPointsVisible(speedPoints.size() <= MarkedPointsUpTo);
    arrhythmia->setPointsVisible(arrhythmiaPoints.size() <= MarkedPointsUpTo);
    chart->addSeries(speed);
    chart->addSeries(arrhythmia);

    auto* time = new QDateTimeAxis;
    time->setTitleText(tr("Время"));
    if (!ordered.empty()) {
        QDateTime first = ordered.front()->finished.toLocalTime();
        QDateTime last = ordered.back()->finished.toLocalTime();
        if (first == last) {
            first = first.addSecs(-60);
            last = last.addSecs(60);
        }
        time->setRange(first, last);
        const qint64 span = first.secsTo(last);
        time->setFormat(span < 86400 ? QStringLiteral("HH:mm:ss")
                        : span < 365 * 86400 ? QStringLiteral("dd.MM HH:mm") : QStringLiteral("dd.MM.yy"));
    }
    auto* speedAxis = new QValueAxis;
    speedAxis->setTitleText(tr("зн/мин"));
    speedAxis->setRange(0, speedMax > 0 ? speedMax * 1.1 : 100);
    speedAxis->setLabelFormat(QStringLiteral("%.0f"));
    auto* arrhythmiaAxis = new QValueAxis;
    arrhythmiaAxis->setTitleText(tr("%"));
    arrhythmiaAxis->setRange(0, arrhythmiaMax > 0 ? arrhythmiaMax * 1.1 : 100);
    arrhythmiaAxis->setLabelFormat(QStringLiteral("%.1f"));
    speedAxis->applyNiceNumbers();
    arrhythmiaAxis->applyNiceNumbers();
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(speedAxis, Qt::AlignLeft);
    chart->addAxis(arrhythmiaAxis, Qt::AlignRight);
    speed->attachAxis(time);
    speed->attachAxis(speedAxis);
    arrhythmia->attachAxis(time);
    arrhythmia->attachAxis(arrhythmiaAxis);

    QChart* old = this->chart();
    setChart(chart);
    delete old;

    if (ordered.empty()) {
        setAccessibleDescription(tr("Нет сохранённых испытаний"));
    } else {
        const TrialSummary& latest = *ordered.back();
        setAccessibleDescription(tr("Испытаний: %1; последнее: скорость %2 зн/мин, аритмия %3 %")
                                     .arg(ordered.size())
                                     .arg(QLocale().toString(latest.speedCpm, 'f', 1))
                                     .arg(QLocale().toString(latest.arrhythmiaPct, 'f', 1)));
    }
}

}  // namespace tastoro
