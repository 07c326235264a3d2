/*
 * Builds a form with a check box that switches the goal on and a spin box for its minutes,
 * treating the pair as one number where 0 means no goal. The constructor spreads that number over
 * the two widgets and minutes() puts it together again. Storing the result is left to the caller.
 */
#include "daily_goal_dialog.h"

#include "daily_goal_setting.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tastoro {

DailyGoalDialog::DailyGoalDialog(int minutes, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DailyGoalDialog"));
    setWindowTitle(tr("Ежедневная цель"));
    enabled_ = new QCheckBox(tr("&Ставить цель на день"));
    enabled_->setObjectName(QStringLiteral("DailyGoalEnabled"));
    enabled_->setAccessibleName(tr("Ставить цель на день"));
    enabled_->setChecked(minutes > 0);
    minutes_ = new QSpinBox;
    minutes_->setObjectName(QStringLiteral("DailyGoalMinutes"));
    // Set before the value: a new spin box ends at 99 and would cut a larger goal. Starting at 1
    // leaves 0 to the check box.
    minutes_->setRange(1, MaxDailyGoalMinutes);
    minutes_->setSuffix(tr(" мин"));
    minutes_->setValue(minutes > 0 ? minutes : DefaultDailyGoalMinutes);
    // The check box was set before its signal is connected below, so the first state is set by
    // hand here and on the caption.
    minutes_->setEnabled(minutes > 0);
    minutes_->setAccessibleName(tr("Минут набора в день"));
    auto* minutesCaption = new QLabel(tr("&Минут набора в день:"));
    minutesCaption->setBuddy(minutes_);
    connect(enabled_, &QCheckBox::toggled, minutes_, &QWidget::setEnabled);
    connect(enabled_, &QCheckBox::toggled, minutesCaption, &QWidget::setEnabled);
    minutesCaption->setEnabled(minutes > 0);

    auto* explained = new QLabel(tr("Считается время внутри испытаний: от первой клавиши до последней."));
    explained->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(tr("Сохранить цель"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(tr("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(minutesCaption, minutes_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(enabled_);
    layout->addLayout(form);
    layout->addWidget(explained);
    layout->addWidget(buttons);
    minutes_->setFocus();
}

int DailyGoalDialog::minutes() const
{
    // The spin box keeps its number while disabled, so the check box decides: 20 with the check
    // box cleared gives 0.
    return enabled_->isChecked() ? minutes_->value() : 0;
}

}  // namespace tastoro
