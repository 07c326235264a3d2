// "Ежедневная цель…": a small dialog to set the daily goal in minutes or
// switch it off.
#pragma once

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace tastoro {

class DailyGoalDialog : public QDialog {
    Q_OBJECT
public:
    // `minutes` 0: no goal.
    DailyGoalDialog(int minutes, QWidget* parent);
    // The chosen goal; 0: switched off.
    int minutes() const;

    QCheckBox* enabledBox() const { return enabled_; }
    QSpinBox* minutesBox() const { return minutes_; }

private:
    QCheckBox* enabled_;
    QSpinBox* minutes_;
};

}  // namespace tastoro
