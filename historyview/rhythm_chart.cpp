/*
 * Draws one trial's intervals as bars, with lines and bands for the mean, its deviation and, if
 * the trial has one, the beat and the drift from it. setTrial builds a new QChart for each record,
 * and replaceChart puts it in the view and deletes the one before. The title and the bar labels
 * depend on the width, so wrapTitle runs again on a resize and labelBars whenever the plot area
 * changes, both from what setTrial stored. characters_ belongs to the chart being shown, so it has
 * to be renewed or nulled before the old chart goes.
 */
#include "rhythm_chart.h"

#include "beat_score.h"
#include "figure_texts.h"
#include "number_text.h"
#include "plausible.h"
#include "replay.h"
#include "timing_step.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace tastoro {

namespace {

// A category needs a label of its own: a repeated character gets zero-width
// spaces appended, which draw nothing. A space is shown as the open box.
QString barLabel(const std::u32string& line, int bar, QHash<char32_t, int>& seen)
{
    const char32_t c = line[static_cast<std::size_t>(bar)];
    QString label = c == U' ' ? QStringLiteral("\u2423") : QString::fromUcs4(&c, 1);
    // The first occurrence gets no filler, the second one zero-width space, and so on: in "anna"
    // the second n and the second a each carry one. The axis would ignore a label it already has,
    // and that bar would stay unmarked.
    return label + QString(seen[c]++, QChar(0x200B));
}

// What the chart's axes keep free either side of a label, in pixels.
constexpr qreal LabelPadding = 5;

// Words put on lines no wider than `width`, as the chart's title takes them:
// rich text, lines broken by <br>. A word wider than that keeps a line of
// its own.
QString wrapped(const QString& text, const QFontMetricsF& metrics, qreal width)
{
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // An empty line takes any word, however wide, so the loop never puts out an empty line
            // ahead of a long word.
            if (line.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
                line = longer;
            } else {
                // Escaped only after measuring, as the width counts for the visible text;
                // unescaped, a < in the text would be read as the start of a tag.
                lines << line.toHtmlEscaped();
                line = word;
            }
        }
        lines << line.toHtmlEscaped();
    }
    return lines.join(QStringLiteral("<br>"));
}

}  // namespace

// Finds the smallest step of the form 1, 2 or 5 times a power of ten that covers highest in at
// most maxIntervals steps. For 0.47 and 5 intervals the power starts at 0.01, where 0.01, 0.02 and
// 0.05 need 47, 24 and 10 steps; 0.1 needs 5, so the axis ends at 0.5 with one decimal.
// maxIntervals must be positive.
RhythmChart::RoundTicks RhythmChart::roundTicks(double highest, int maxIntervals)
{
    RoundTicks ticks;
    // Keeps the logarithm finite when all the values are zero.
    highest = std::max(highest, 0.001);
    double power = std::pow(10.0, std::floor(std::log10(highest / maxIntervals)));
    // Ten times the first power already exceeds highest / maxIntervals, so a step is found by the
    // second round and the divisions below never meet a zero.
    for (int tries = 0; tries < 4 && ticks.step == 0; ++tries, power *= 10)
        for (double mantissa : {1.0, 2.0, 5.0})
            if (ticks.step == 0 && std::ceil(highest / (mantissa * power) - 1e-9) <= maxIntervals)
                ticks.step = mantissa * power;
    // The small subtraction stops a rounding error from adding an interval: a quotient of
    // 3.0000000000000004 counts as 3, not 4.
    ticks.intervals = static_cast<int>(std::ceil(highest / ticks.step - 1e-9));
    ticks.top = ticks.intervals * ticks.step;
    // A step of 0.05 gives 1.3, rounded up to 2 decimals; a step of 20 gives a negative number,
    // held at 0.
    ticks.decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(ticks.step) - 1e-9)));
    return ticks;
}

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
    // The seconds are written with the locale's decimal separator, as
    // every other number of the window.
    chart->setLocalizeNumbers(true);
    // Emptied before any of the ways out below, so that nothing of the previous trial stays
    // behind. characters_ still points into the chart about to be deleted.
    bars_ = 0;
    beatMs_.reset();
    beatText_.clear();
    line_.clear();
    title_.clear();
    figuresText_.clear();
    characters_ = nullptr;

    const std::string separator = QLocale::system().decimalPoint().toStdString();
    const bool plausible = record && plausibleIntervals(record->intervalsMs, record->line.size());
    // The mean and the mean deviation are the trial's own figures; only a
    // trial that comes without them is replayed for them.
    double m = 0, d = 0;
    bool measured = plausible && record->figures;
    if (measured) {
        // A mean or deviation that is NaN is drawn as 0, since the lines and the axis range need
        // real numbers.
        m = std::isnan(record->figures->meanIntervalS) ? 0 : record->figures->meanIntervalS;
        d = std::isnan(record->figures->meanDeviationS) ? 0 : record->figures->meanDeviationS;
    } else if (plausible) {
        TypingTrial trial;
        measured = replayTrial(trial, record->line, record->intervalsMs, separator).has_value();
        m = trial.MeanTime;
        d = trial.MeanDev;
    }
    if (record && !plausible) {
        // No view owns this chart yet, and setDamaged makes its own.
        delete chart;
        setDamaged();
        return;
    }
    if (!measured) {
        title_ = tr("Ритм: выберите испытание");
        setAccessibleDescription(tr("Испытание не выбрано"));
    } else {
        const int intervals = static_cast<int>(record->intervalsMs.size());
        // Only the bars are cut to maxBars; the mean and the deviation are not worked out anew for
        // the part shown.
        bars_ = std::min(intervals, maxBars);
        const QString when = QLocale().toString(
            QDateTime::fromString(QString::fromStdString(record->finishedUtc), Qt::ISODateWithMs).toLocalTime(),
            QLocale::ShortFormat);
        QString title = tr("Ритм испытания %1").arg(when);
        if (bars_ < intervals)
            title += tr(" (первые %1 интервалов из %2)").arg(bars_).arg(countText(intervals));
        // The keyboard's step, and the arrhythmia it alone would give an
        // even rhythm.
        const std::int64_t step = timingStepMs(record->intervalsMs);
        // The mean is in seconds and the step in milliseconds, hence the factor. A floor that is
        // NaN is written as a dash.
        const double floor = arrhythmiaFloorPct(step, m * 1000);
        const QString stepText = tr("Шаг клавиатуры: %1 мс; погрешность интервала %2 мс, порог аритмии %3 %")
                                     .arg(step)
                                     .arg(QLocale().toString(stepErrorMs(step), 'f', 1),
                                          std::isnan(floor) ? QStringLiteral("—") : QLocale().toString(floor, 'f', 2));
        title_ = title + QLatin1Char('\n') + stepText;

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

        // Bar k is centred on x = k, so the lines run half a bar past the first and last centres:
        // three bars span -0.5 to 2.5.
        const qreal left = -0.5, right = bars_ - 0.5;
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        upper->append({{left, m + d}, {right, m + d}});
        // A deviation larger than the mean would take the band below zero; with mean 0.2 and
        // deviation 0.25 it runs from 0 to 0.45.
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
        QLineSeries* drift = nullptr;
        if (record->beatMs) {
            beatMs_ = *record->beatMs;
            const double beat = *record->beatMs / 1000.0;
            // The tolerance is a share of the beat, so a slower beat gets a wider band.
            const double tolerance = beat * rhythm::OnBeatTolerancePct / 100;
            auto* beatUpper = new QLineSeries;
            auto* beatLower = new QLineSeries;
            beatUpper->append({{left, beat + tolerance}, {right, beat + tolerance}});
            beatLower->append({{left, beat - tolerance}, {right, beat - tolerance}});
            auto* beatBand = new QAreaSeries(beatUpper, beatLower);
            beatUpper->setParent(beatBand);
            beatLower->setParent(beatBand);
            beatBand->setName(tr("Такт ±%1 %").arg(rhythm::OnBeatTolerancePct));
            beatBand->setColor(QColor(0, 128, 0, 50));
            beatBand->setBorderColor(QColor(0, 128, 0, 110));
            chart->addSeries(beatBand);
            auto* beatLine = new QLineSeries;
            beatLine->setName(tr("Такт %1 мс").arg(*record->beatMs));
            beatLine->append({{left, beat}, {right, beat}});
            QPen beatPen(QColor(0, 128, 0));
            beatPen.setWidth(2);
            beatPen.setStyle(Qt::DashLine);
            beatLine->setPen(beatPen);
            chart->addSeries(beatLine);
            // The axis has to reach the top of the beat's band even when all the intervals are
            // shorter.
            top = std::max(top, beat + tolerance);
            // Not added to the chart yet: the loop that attaches the series to the seconds axis
            // must not catch it, as its values are milliseconds.
            drift = new QLineSeries;
            drift->setName(tr("Уход от такта (мс)"));
            // Scored over the drawn bars alone, so for a cut trial the on-beat share and the end
            // drift in beatText_ are those of the part shown.
            const rhythm::BeatScore score
                = rhythm::scoreAgainstBeat(std::span(record->intervalsMs).first(static_cast<std::size_t>(bars_)),
                                           *record->beatMs);
            for (int k = 0; k < bars_; ++k)
                drift->append(k, static_cast<double>(score.driftMs[static_cast<std::size_t>(k)]));
            QPen driftPen(QColor(60, 60, 200));
            driftPen.setWidth(2);
            drift->setPen(driftPen);
            drift->setPointsVisible(true);
            beatText_ = tr("; такт %1 мс, в такт %2 %, уход к концу %3 мс")
                            .arg(*record->beatMs)
                            .arg(std::lround(score.onBeatShare * 100))
                            .arg(score.endDriftMs);
        }

        // Labelled once the chart knows its width.
        line_ = record->line;
        characters_ = new QCategoryAxis;
        // Each category ends at its bar's number and the label is written at that end, which puts
        // it under the middle of the bar. The default would centre it between two ends.
        characters_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        characters_->setGridLineVisible(false);
        characters_->setRange(left, right);
        characters_->setStartValue(left);
        auto* seconds = new QValueAxis;
        seconds->setTitleText(tr("с"));
        // Takes in the deviation band as well as the bars, with 4 % to spare before rounding up to
        // a whole step.
        const RoundTicks ticks = roundTicks(std::max(top, m + d) * 1.04);
        seconds->setRange(0, ticks.top);
        // Ticks stand at both ends, so 5 intervals need 6 of them.
        seconds->setTickCount(ticks.intervals + 1);
        seconds->setLabelFormat(QStringLiteral("%.%1f").arg(ticks.decimals));
        auto* characters = characters_;
        chart->addAxis(characters, Qt::AlignBottom);
        chart->addAxis(seconds, Qt::AlignLeft);
        for (QAbstractSeries* series : chart->series()) {
            series->attachAxis(characters);
            series->attachAxis(seconds);
        }
        // The drift in milliseconds, on an axis of its own at the right.
        if (drift) {
            chart->addSeries(drift);
            auto* driftAxis = new QValueAxis;
            driftAxis->setObjectName(QStringLiteral("DriftAxis"));
            driftAxis->setTitleText(tr("уход, мс"));
            qreal low = 0, high = 0;
            for (const QPointF& point : drift->points()) {
                low = std::min(low, point.y());
                high = std::max(high, point.y());
            }
            // The same reach both ways keeps zero drift at half height: a drift from -120 to 40
            // gives -132 to 132. The 1.0 leaves a range when there is no drift at all.
            const qreal reach = std::max({-low, high, 1.0}) * 1.1;
            driftAxis->setRange(-reach, reach);
            driftAxis->setLabelFormat(QStringLiteral("%.0f"));
            chart->addAxis(driftAxis, Qt::AlignRight);
            drift->attachAxis(characters);
            drift->attachAxis(driftAxis);
        }
        figuresText_ = tr("Интервалов: %1; средний интервал %2 с; среднее отклонение %3 с; %4")
                           .arg(countText(intervals), QString::fromStdString(generalText(m, separator)),
                                QString::fromStdString(generalText(d, separator)), stepText)
                       + beatText_;
        setAccessibleDescription(figuresText_);
    }

    // The chart goes into the view first, because labelBars measures the plot area of the chart
    // the view holds.
    replaceChart(chart);
    labelBars();
}

void RhythmChart::setDamaged()
{
    auto* chart = new QChart;
    // With no bars and no axis, labelBars returns at once when the new chart's plot area changes.
    // setTrial has already emptied the beat and figure texts.
    bars_ = 0;
    line_.clear();
    characters_ = nullptr;
    title_ = tr("Ритм: запись повреждена");
    setAccessibleDescription(tr("Числа этой записи выходят за пределы возможного"));
    replaceChart(chart);
}

void RhythmChart::replaceChart(QChart* chart)
{
    QChart* old = this->chart();
    setChart(chart);
    // setChart hands the old chart back to the caller, so it is deleted here, and only once the
    // view has let go of it. Its signal connection goes with it.
    delete old;
    wrapTitle();
    connect(chart, &QChart::plotAreaChanged, this, &RhythmChart::labelBars);
}

void RhythmChart::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    wrapTitle();
}

void RhythmChart::wrapTitle()
{
    QChart* shown = chart();
    const QMarginsF margins = shown->margins();
    // The title's own frame keeps a few pixels either side.
    // Before its first layout the view has no width to wrap to.
    const qreal width = viewport()->width() < minimumWidth() / 2
                            ? std::numeric_limits<qreal>::max()
                            : viewport()->width() - margins.left() - margins.right() - 4 * LabelPadding;
    shown->setTitle(wrapped(title_, QFontMetricsF(shown->titleFont()), width));
}

// Every label gets the axis's width shared out among them; a character is
// written under every n-th bar for the smallest n at which that share holds
// the widest of them.
void RhythmChart::labelBars()
{
    if (!characters_ || bars_ == 0)
        return;
    const qreal width = chart()->plotArea().width();
    const QFontMetricsF metrics(characters_->labelsFont());
    qreal widest = 0;
    for (int k = 0; k < bars_; ++k) {
        const char32_t c = line_[static_cast<std::size_t>(k)];
        widest = std::max(widest,
                          metrics.horizontalAdvance(c == U' ' ? QStringLiteral("\u2423") : QString::fromUcs4(&c, 1)));
    }
    int step = 1;
    // The start of the axis counts as one more label.
    while (step < bars_ && width / ((bars_ + step - 1) / step + 1) - 2 * LabelPadding < widest)
        ++step;
    // labelStep_ outlives the chart it was found for, so an equal step is enough only if this axis
    // already has labels. Stopping here also keeps new labels that shift the plot area from
    // setting off the same work again.
    if (step == labelStep_ && !characters_->categoriesLabels().isEmpty())
        return;
    labelStep_ = step;
    // The list is a copy, so removing labels from the axis does not disturb the loop.
    for (const QString& label : characters_->categoriesLabels())
        characters_->remove(label);
    QHash<char32_t, int> seen;
    QStringList written;
    for (int k = 0; k < bars_; k += step) {
        // Categories must be appended with rising end values, which the ascending k ensures. seen
        // counts the labelled bars only, so skipped ones add no filler.
        characters_->append(barLabel(line_, k, seen), k);
        const char32_t c = line_[static_cast<std::size_t>(k)];
        // The bare character, without the zero-width filler that the axis label may carry.
        written << (c == U' ' ? QStringLiteral("\u2423") : QString::fromUcs4(&c, 1));
    }
    // What the bars are labelled with, for whoever cannot see them.
    setAccessibleDescription(figuresText_ + tr("; подписи под столбцами: %1").arg(written.join(QLatin1Char(' '))));
}

}  // namespace tastoro
