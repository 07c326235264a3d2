#include "rhythm_chart.h"

#include "number_text.h"
#include "plausible.h"
#include "replay.h"
#include "timing_step.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>

#include <algorithm>

namespace tastoro {

namespace {

// A category axis needs distinct labels: a repeated character gets zero-width
// spaces appended, which draw nothing. A space is shown as the open box.
QStringList barLabels(const std::u32string& line, int count)
{
    QStringList labels;
    QHash<char32_t, int> seen;
    for (int k = 0; k < count; ++k) {
        const char32_t c = line[static_cast<std::size_t>(k)];
        QString label = c == U' ' ? QStringLiteral("\u2423") : QString::fromUcs4(&c, 1);
        label += QString(seen[c]++, QChar(0x200B));
        labels.append(label);
    }
    return labels;
}

}  // namespace

RhythmChart::RhythmChart(QWidget* parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("RhythmChart"));
    setAccessibleName(tr("График ритма"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(240, 160);
    setTrial(std::nullopt);
}

void RhythmChart::setTrial(const std::optional<TrialRecord>& record)
{
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    bars_ = 0;
    stepText_.clear();

    const std::string separator = QLocale::system().decimalPoint().toStdString();
    const bool plausible = record && plausibleIntervals(record->intervalsMs, record->line.size());
    // The mean and the mean deviation are the trial's own figures; only a
    // trial that comes without them is replayed for them.
    double m = 0, d = 0;
    bool measured = plausible && record->figures;
    if (measured) {
        m = std::isnan(record->figures->meanIntervalS) ? 0 : record->figures->meanIntervalS;
        d = std::isnan(record->figures->meanDeviationS) ? 0 : record->figures->meanDeviationS;
    } else if (plausible) {
        TypingTrial trial;
        measured = replayTrial(trial, record->line, record->intervalsMs, separator).has_value();
        m = trial.MeanTime;
        d = trial.MeanDev;
    }
    if (record && !plausible) {
        delete chart;
        setDamaged();
        return;
    }
    if (!measured) {
        chart->setTitle(tr("Ритм: выберите испытание"));
        setAccessibleDescription(tr("Испытание не выбрано"));
    } else {
        const int intervals = static_cast<int>(record->intervalsMs.size());
        bars_ = std::min(intervals, maxBars);
        const QString when = QLocale().toString(
            QDateTime::fromString(QString::fromStdString(record->finishedUtc), Qt::ISODateWithMs).toLocalTime(),
            QLocale::ShortFormat);
        QString title = tr("Ритм испытания %1").arg(when);
        if (bars_ < intervals)
            title += tr(" (первые %1 интервалов из %2)").arg(bars_).arg(intervals);
        // The keyboard's step, and the arrhythmia it alone would give an
        // even rhythm.
        const std::int64_t step = timingStepMs(record->intervalsMs);
        const double floor = arrhythmiaFloorPct(step, m * 1000);
        stepText_ = tr("Шаг клавиатуры: %1 мс; погрешность интервала %2 мс, порог аритмии %3 %")
                        .arg(step)
                        .arg(QLocale().toString(stepErrorMs(step), 'f', 1),
                             std::isnan(floor) ? QStringLiteral("—") : QLocale().toString(floor, 'f', 2));
        title += QLatin1Char('\n') + stepText_;
        chart->setTitle(title);

        auto* set = new QBarSet(tr("Интервал (с)"));
        double top = 0;
        for (int k = 0; k < bars_; ++k) {
            // Seconds with three decimals, as the interval table shows them.
            const double x = static_cast<double>(record->intervalsMs[static_cast<std::size_t>(k)]) / 1000;
            set->append(x);
            top = std::max(top, x);
        }
        auto* bars = new QBarSeries;
        bars->setBarWidth(0.8);
        bars->append(set);
        chart->addSeries(bars);

        const qreal left = -0.5, right = bars_ - 0.5;
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        upper->append({{left, m + d}, {right, m + d}});
        lower->append({{left, std::max(0.0, m - d)}, {right, std::max(0.0, m - d)}});
        auto* band = new QAreaSeries(upper, lower);
        // The band draws its edges but does not own them.
        upper->setParent(band);
        lower->setParent(band);
        band->setName(tr("Ср. отклонение"));
        band->setColor(QColor(255, 165, 0, 70));
        band->setBorderColor(QColor(255, 165, 0, 140));
        chart->addSeries(band);
        auto* mean = new QLineSeries;
        mean->setName(tr("Ср. интервал"));
        mean->append({{left, m}, {right, m}});
        QPen pen(QColor(200, 30, 30));
        pen.setWidth(2);
        mean->setPen(pen);
        chart->addSeries(mean);

        auto* characters = new QBarCategoryAxis;
        characters->append(barLabels(record->line, bars_));
        characters->setLabelsVisible(bars_ <= 120);
        auto* seconds = new QValueAxis;
        seconds->setTitleText(tr("с"));
        seconds->setRange(0, std::max(top, m + d) * 1.1 + 0.001);
        chart->addAxis(characters, Qt::AlignBottom);
        chart->addAxis(seconds, Qt::AlignLeft);
        for (QAbstractSeries* series : chart->series()) {
            series->attachAxis(characters);
            series->attachAxis(seconds);
        }
        setAccessibleDescription(tr("Интервалов: %1; средний интервал %2 с; среднее отклонение %3 с")
                                     .arg(intervals)
                                     .arg(QString::fromStdString(generalText(m, separator)))
                                     .arg(QString::fromStdString(generalText(d, separator)))
                                 + QStringLiteral("; ") + stepText_);
    }

    replaceChart(chart);
}

void RhythmChart::setDamaged()
{
    auto* chart = new QChart;
    bars_ = 0;
    chart->setTitle(tr("Ритм: запись повреждена"));
    setAccessibleDescription(tr("Числа этой записи выходят за пределы возможного"));
    replaceChart(chart);
}

void RhythmChart::replaceChart(QChart* chart)
{
    QChart* old = this->chart();
    setChart(chart);
    delete old;
}

}  // namespace tastoro
