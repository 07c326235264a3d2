// Today's minutes of typing against the daily goal, shown in one line at
// the bottom of the "Тренировка" panel.
//
// Start-up must not load the history, so the minutes do not come from it:
// the settings keep the local day and its running tally, each finished
// trial adds its time (the sum of its intervals) to the day it ended on,
// and a new day starts from zero. The settings are read only after the
// window is first shown, and the history window works out the real figure
// from the file.
#pragma once

#include "practice_days.h"

#include <QObject>
#include <QSettings>

#include <functional>
#include <memory>

class QLabel;
class QTimer;

namespace tastoro {

class DailyGoal : public QObject {
    Q_OBJECT
public:
    // Opens the settings each time they are needed; none: everything stays
    // in memory (tests).
    using OpenSettings = std::function<std::unique_ptr<QSettings>()>;

    DailyGoal(OpenSettings openSettings, QLabel& label, QObject* parent = nullptr);

    // Reads the goal and the tally, if not yet done, and shows them.
    void load();
    // Loads once the line has first been painted, so the settings file is
    // read after the window is on screen, not before.
    void loadAfterFirstPaint();
    // A trial that ended at `finishedUtcMs` after `typingMs` of typing.
    void addTrial(std::int64_t finishedUtcMs, std::int64_t typingMs);
    // In minutes; 0: switched off.
    int goalMinutes();
    void setGoalMinutes(int minutes);
    std::int64_t todayMs();
    // "Сегодня: 7 / 15 мин", or "Сегодня: 7 мин" without a goal.
    QString text();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show();
    void save();
    void showAtNextMidnight();

    OpenSettings openSettings_;
    QLabel& label_;
    QTimer* midnight_;
    bool loaded_ = false;
    int goalMinutes_ = 0;
    DayTally tally_;
};

// This computer's local day now, and at an instant.
std::int64_t localDayNow();
std::int64_t localDayAt(std::int64_t utcMs);

}  // namespace tastoro
