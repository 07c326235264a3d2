/*
 * Lays out four practice buttons and turns their clicks into signals. Three come from a table and
 * share the signal requested, told apart by their PracticeKind; the fourth, kept in drill_, emits
 * drillWanted and stays disabled until setDrillReady enables it.
 */
#include "practice_buttons.h"

#include "trial_history.h"

#include <QGridLayout>
#include <QPushButton>

namespace tastoro {

PracticeButtons::PracticeButtons(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PracticeButtons"));
    const struct {
        QString caption;
        const char* name;
        PracticeKind kind;
    } buttons[] = {
        {tr("Строка для слабых мест"), "WeakLineButton", PracticeKind::WeakPairs},
        {tr("Строка из своего текста"), "OwnTextButton", PracticeKind::OwnText},
        {tr("Выбрать свой текст…"), "ChooseTextButton", PracticeKind::ChooseText},
    };
    // Two rows, so the tabs fit beside the list at the window's size.
    auto* rows = new QGridLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    int place = 0;
    for (const auto& wanted : buttons) {
        auto* button = new QPushButton(wanted.caption, this);
        button->setObjectName(QLatin1String(wanted.name));
        button->setAutoDefault(false);
        // Copied out of the local table, since the click comes long after the constructor has
        // returned; the lambda holds the value itself.
        const PracticeKind kind = wanted.kind;
        connect(button, &QPushButton::clicked, this, [this, kind] { emit requested(kind); });
        // Places 0 and 1 fill row 0, place 2 opens row 1, and the drill button takes place 3, at
        // row 1, column 1.
        rows->addWidget(button, place / 2, place % 2);
        ++place;
    }
    drill_ = new QPushButton(tr("Тренировать выбранное"), this);
    drill_->setObjectName(QStringLiteral("DrillButton"));
    drill_->setAutoDefault(false);
    drill_->setEnabled(false);
    connect(drill_, &QPushButton::clicked, this, &PracticeButtons::drillWanted);
    rows->addWidget(drill_, place / 2, place % 2);
    // Column 2 holds no button; it takes up the spare width so the buttons are not stretched.
    rows->setColumnStretch(2, 1);
}

void PracticeButtons::setDrillReady(bool ready, const QString& how)
{
    drill_->setEnabled(ready);
    drill_->setToolTip(how);
    drill_->setAccessibleDescription(how);
}

}  // namespace tastoro
