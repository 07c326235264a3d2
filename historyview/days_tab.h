// The "Дни" tab: today's minutes against the daily goal, the current
// streak of days practised and the longest, and the calendar of the last
// year. Its figures are read from the whole history beside the window
// (practice_days_job.h); the goal is the main window's setting.
#pragma once

#include "practice_days_job.h"

#include <QWidget>

#include <memory>

class QLabel;

namespace tastoro {

class DaysCalendar;

class DaysTab : public QWidget {
    Q_OBJECT
public:
    explicit DaysTab(QWidget* parent = nullptr);

    // `goalMinutes` 0: no goal.
    void setResult(std::shared_ptr<const PracticeDaysResult> result, int goalMinutes);
    void setGoal(int goalMinutes);
    void setCounting(bool counting);
    DaysCalendar* calendar() const { return calendar_; }

private:
    void showFigures();

    std::shared_ptr<const PracticeDaysResult> result_;
    int goalMinutes_ = 0;
    QLabel* today_;
    QLabel* streak_;
    QLabel* longest_;
    DaysCalendar* calendar_;
    QLabel* legend_;
    QLabel* day_;
};

// "1 день", "2 дня", "5 дней", "21 день".
QString daysCount(int days);

}  // namespace tastoro
