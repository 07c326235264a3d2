/*
 * Shows today's minutes, the streaks and the calendar, with a legend and the text of the chosen
 * day. setResult() and setGoal() only store what they are given and leave the rest to
 * showFigures(), which rewrites everything from result_ and goalMinutes_. Without a result it
 * shows dashes and an empty calendar. The chosen day's text comes straight from the calendar's
 * signal.
 */
#include "days_tab.h"

#include "days_calendar.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tastoro {

namespace {

QLabel* makeLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The legend's squares, drawn in the label's rich text.
QString legendText(int goalMinutes)
{
    QString squares;
    for (int shade = 0; shade < GridShades; ++shade)
        squares
            += QStringLiteral("<span style=\"color:%1\">&#9632;</span>").arg(DaysCalendar::shadeColour(shade).name());
    // With no goal set the legend names UnsetGoalShadeMinutes, so its sentence always has a number
    // above nothing to compare with.
    const int against = goalMinutes > 0 ? goalMinutes : UnsetGoalShadeMinutes;
    return DaysTab::tr("Меньше %1 больше. Цель %2 мин: светлее — не достигнута, темнее — достигнута")
        .arg(squares)
        .arg(against);
}

}  // namespace

QString daysCount(int days)
{
    // Russian picks the noun by the last digit, except for 11 to 14, which must be tested first.
    // So 21 gives "21 день" and 22 gives "22 дня", but 112 has 12 as its last two digits and gives
    // "112 дней".
    const int lastTwo = days % 100;
    const int last = days % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return DaysTab::tr("%1 дней").arg(days);
    if (last == 1)
        return DaysTab::tr("%1 день").arg(days);
    if (last >= 2 && last <= 4)
        return DaysTab::tr("%1 дня").arg(days);
    return DaysTab::tr("%1 дней").arg(days);
}

DaysTab::DaysTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DaysTab"));
    today_ = makeLabel("DaysToday", this);
    streak_ = makeLabel("DaysStreak", this);
    longest_ = makeLabel("DaysLongestStreak", this);
    // Made without a parent; adding it to the layout below makes this tab its owner.
    calendar_ = new DaysCalendar;
    legend_ = makeLabel("DaysLegend", this);
    legend_->setTextFormat(Qt::RichText);
    legend_->setWordWrap(true);
    day_ = makeLabel("DaysChosenDay", this);
    streak_->setToolTip(tr("Дни подряд, в которые было хотя бы одно испытание; серия не прерывается, "
                           "пока не кончился сегодняшний день"));
    connect(calendar_, &DaysCalendar::currentChanged, day_, &QLabel::setText);

    auto* layout = new QVBoxLayout(this);
    for (QLabel* label : {today_, streak_, longest_})
        layout->addWidget(label);
    layout->addSpacing(8);
    layout->addWidget(calendar_);
    layout->addWidget(legend_);
    layout->addWidget(day_);
    layout->addStretch(1);
    showFigures();
}

void DaysTab::setResult(std::shared_ptr<const PracticeDaysResult> result, int goalMinutes)
{
    result_ = std::move(result);
    goalMinutes_ = goalMinutes;
    showFigures();
}

void DaysTab::setGoal(int goalMinutes)
{
    // An unchanged goal must stop here, since rebuilding the grid would move the calendar's choice
    // back to the newest day.
    if (goalMinutes == goalMinutes_)
        return;
    goalMinutes_ = goalMinutes;
    showFigures();
}

void DaysTab::setCounting(bool counting)
{
    if (counting) {
        // The widget owns its effect and deletes it when another or null is set, so a new one is
        // made each time and no pointer to it is kept.
        auto* faded = new QGraphicsOpacityEffect;
        faded->setOpacity(0.35);
        calendar_->setGraphicsEffect(faded);
    } else {
        calendar_->setGraphicsEffect(nullptr);
    }
}

void DaysTab::showFigures()
{
    legend_->setText(legendText(goalMinutes_));
    if (!result_) {
        today_->setText(tr("Сегодня: —"));
        streak_->setText(tr("Серия: —"));
        longest_->setText(tr("Самая длинная серия: —"));
        calendar_->setGrid({});
        return;
    }
    const auto todays = result_->days.find(result_->today);
    // A day without practice may have no entry in the map and counts as 0 minutes.
    const std::int64_t minutes = todays == result_->days.end() ? 0 : wholeMinutes(todays->second.typingMs);
    today_->setText(goalMinutes_ > 0 ? tr("Сегодня: %1 / %2 мин").arg(minutes).arg(goalMinutes_)
                                     : tr("Сегодня: %1 мин (цель не задана)").arg(minutes));
    streak_->setText(tr("Серия: %1 подряд").arg(daysCount(result_->streaks.current)));
    longest_->setText(tr("Самая длинная серия: %1").arg(daysCount(result_->streaks.longest)));
    // The squares' shades depend on the goal, which is why a new goal alone also rebuilds the
    // grid.
    calendar_->setGrid(yearGrid(result_->days, result_->today, goalMinutes_));
}

}  // namespace tastoro
