/*
 * Keeps a label showing today's typing minutes against a goal, with both the goal and a
 * day-stamped tally held in the settings. load() fills the copy in memory once; after that
 * addTrial() and setGoalMinutes() change it, write it back and repaint through show(). Methods
 * that use the goal or tally load first, directly or through todayMs(). A one-shot timer repaints
 * after midnight and arms itself again.
 */
#include "daily_goal.h"

#include "daily_goal_setting.h"
#include "xp_colors.h"

#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace tastoro {

namespace {

constexpr int MinimumPixelSize = 8;
constexpr int LoadAnywayMs = 1000;

std::int64_t offsetAt(std::int64_t utcMs)
{
    // The offset is asked for the instant itself, so times before and after a clock change each
    // get their own.
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime).offsetFromUtc();
}

}  // namespace

std::int64_t localDayAt(std::int64_t utcMs)
{
    return localDay(utcMs, offsetAt);
}

std::int64_t localDayNow()
{
    return localDayAt(QDateTime::currentMSecsSinceEpoch());
}

DailyGoal::DailyGoal(OpenSettings openSettings, QLabel& label, QObject* parent)
    : QObject(parent), openSettings_(std::move(openSettings)), label_(label), midnight_(new QTimer(this))
{
    midnight_->setSingleShot(true);
    connect(midnight_, &QTimer::timeout, this, [this] {
        show();
        showAtNextMidnight();
    });
}

void DailyGoal::load()
{
    if (loaded_)
        return;
    // Set before show(), which comes back here through text() and todayMs(): set any later, the
    // calls would recurse without end.
    loaded_ = true;
    goalMinutes_ = DefaultDailyGoalMinutes;
    if (openSettings_) {
        const std::unique_ptr<QSettings> settings = openSettings_();
        goalMinutes_ = readDailyGoal(*settings);
        bool dayOk = false, msOk = false;
        const qint64 day = settings->value(tallyDayKey()).toLongLong(&dayOk);
        const qint64 ms = settings->value(tallyMsKey()).toLongLong(&msOk);
        // A missing or unreadable key leaves its flag false, and the tally then stays at its
        // default.
        if (dayOk && msOk && ms >= 0)
            tally_ = {day, ms};
    }
    show();
    showAtNextMidnight();
}

void DailyGoal::loadAfterFirstPaint()
{
    label_.installEventFilter(this);
    // A window that is never painted (started minimised) still counts.
    QTimer::singleShot(LoadAnywayMs, this, &DailyGoal::load);
}

bool DailyGoal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &label_ && event->type() == QEvent::Paint) {
        label_.removeEventFilter(this);
        // The zero timer puts the load off until this paint event has been handled. The fallback
        // timer may call load() again, which then does nothing.
        QTimer::singleShot(0, this, &DailyGoal::load);
    }
    return QObject::eventFilter(watched, event);
}

void DailyGoal::addTrial(std::int64_t finishedUtcMs, std::int64_t typingMs)
{
    // Without this the trial would be added to an empty tally, which would then overwrite the
    // stored minutes.
    load();
    tally_ = addToTally(tally_, localDayAt(finishedUtcMs), typingMs);
    if (openSettings_) {
        const std::unique_ptr<QSettings> settings = openSettings_();
        settings->setValue(tallyDayKey(), static_cast<qint64>(tally_.day));
        settings->setValue(tallyMsKey(), static_cast<qint64>(tally_.typingMs));
    }
    show();
}

int DailyGoal::goalMinutes()
{
    load();
    return goalMinutes_;
}

void DailyGoal::setGoalMinutes(int minutes)
{
    load();
    goalMinutes_ = std::clamp(minutes, 0, MaxDailyGoalMinutes);
    if (openSettings_)
        openSettings_()->setValue(dailyGoalKey(), goalMinutes_);
    show();
}

std::int64_t DailyGoal::todayMs()
{
    load();
    return tallyOn(tally_, localDayNow());
}

QString DailyGoal::text()
{
    const std::int64_t minutes = wholeMinutes(todayMs());
    if (goalMinutes_ <= 0)
        return tr("Сегодня: %1 мин").arg(minutes);
    return tr("Сегодня: %1 / %2 мин").arg(minutes).arg(goalMinutes_);
}

void DailyGoal::show()
{
    const QString shown = text();
    const bool reached = goalMinutes_ > 0 && wholeMinutes(todayMs()) >= goalMinutes_;
    label_.setText(shown);
    // One line in the panel's width: a long goal takes a smaller font.
    QFont font = label_.parentWidget() ? label_.parentWidget()->font() : label_.font();
    const int widest = label_.width() - 2;
    // Starting from the parent's font, where there is one, lets shorter text grow back. A 10 pixel
    // font shrinks to 9, then stops at 8 even if the text is still too wide; a font sized in
    // points reports -1 and is left alone.
    if (font.pixelSize() > 0)
        while (font.pixelSize() > MinimumPixelSize && QFontMetrics(font).horizontalAdvance(shown) > widest)
            font.setPixelSize(font.pixelSize() - 1);
    label_.setFont(font);
    QPalette colours = label_.palette();
    colours.setColor(QPalette::WindowText, reached ? colors::clGreen : colors::clXPBlue);
    label_.setPalette(colours);
    label_.setAccessibleName(goalMinutes_ > 0 ? tr("Ежедневная цель: %1").arg(shown) : shown);
    label_.setToolTip(reached ? tr("Цель на сегодня достигнута")
                              : tr("Минуты набора сегодня; Ctrl+G — ежедневная цель"));
}

void DailyGoal::showAtNextMidnight()
{
    // A window left open over midnight starts the new day at zero.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime midnight = now.date().addDays(1).startOfDay();
    // At 23:59:30 the wait is 30,000 + 1,000 ms, just past midnight. The upper bound is 25 hours,
    // which leaves room for a day when clocks go back an hour and fits an int.
    midnight_->start(static_cast<int>(std::clamp<qint64>(now.msecsTo(midnight) + 1000, 1000, 86'400'000 + 3'600'000)));
}

}  // namespace tastoro
