// The training place: one visible home for every action beyond the window's
// original controls. Each action is a window action with its own shortcut,
// shown as a button in the "Тренировка" panel right of the interval table,
// where the window had free room, so no original control moves.
//
// Buttons rather than a drop-down menu: Qt 6.4 leaves popup menus out of
// the accessibility tree, so a screen reader could not reach a menu's items,
// while every button is a push button it can name and press. The panel's
// description lists every action with its shortcut too.
//
// The buttons take no focus: a click leaves it in the typing box, and Tab
// goes through the window's original controls only, as before; from the
// keyboard every action is its shortcut, and a screen reader presses a
// button without focusing it.
//
// A new action is one more row of the table; a checkable action (on/off)
// gives a button that shows its state.
#include "Unit1.h"

#include "box_note.h"
#include "daily_goal_dialog.h"
#include "xp_colors.h"
#include "xp_group_box.h"
#include "xp_panel.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace tastoro {

namespace {

constexpr QRect PanelBounds(688, 76, 124, 393);
constexpr int ButtonLeft = 4;
constexpr int FirstButtonTop = 18;
constexpr int ButtonWidth = 116;
constexpr int ButtonHeight = 30;
constexpr int ButtonGap = 2;
// Below the last button: eleven of 30 px with 2 px between end at 368.
constexpr QRect DailyGoalBounds(2, 370, 120, 18);

struct TrainingEntry {
    QAction* TForm1::*action;  // made here unless the window made it already
    const char* actionName;
    const char* text;  // the action's name, as menus and screen readers say it
    QKeyCombination keys;
    void (TForm1::*handler)();
    const char* buttonName;
    const char* caption;  // the button's, broken to fit the panel
};

QString shortcutText(const QAction* action)
{
    return action->shortcut().toString(QKeySequence::NativeText);
}

// The button follows its action: enabled, checked and what it is called.
void bindButton(QPushButton* button, QAction* action)
{
    auto follow = [button, action] {
        button->setEnabled(action->isEnabled());
        button->setCheckable(action->isCheckable());
        button->setChecked(action->isChecked());
        button->setAccessibleName(action->text());
        button->setAccessibleDescription(TForm1::tr("Сочетание клавиш: %1").arg(shortcutText(action)));
        button->setToolTip(QStringLiteral("%1 (%2)").arg(action->text(), shortcutText(action)));
    };
    follow();
    QObject::connect(action, &QAction::changed, button, follow);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
}

}  // namespace

void TForm1::buildTrainingPlace()
{
    // In the order of the buttons, top down.
    static const TrainingEntry trainingEntries[] = {
        {&TForm1::historyAction_, "HistoryAction", "История испытаний…", Qt::CTRL | Qt::Key_H,
         &TForm1::FormHistoryShortcut, "TrainingHistoryButton", "История\nиспытаний…"},
        {&TForm1::rhythmAction_, "RhythmAction", "Ритм этого испытания…", Qt::CTRL | Qt::Key_R,
         &TForm1::RhythmActionClick, "TrainingRhythmButton", "Ритм этого\nиспытания…"},
        {&TForm1::weakLineAction_, "WeakLineAction", "Строка для слабых мест", Qt::CTRL | Qt::Key_L,
         &TForm1::WeakLineItemClick, "TrainingWeakLineButton", "Строка для\nслабых мест"},
        {&TForm1::drillAction_, "DrillAction", "Тренировать выбранное", Qt::CTRL | Qt::Key_D, &TForm1::DrillItemClick,
         "TrainingDrillButton", "Тренировать\nвыбранное"},
        {&TForm1::ownTextAction_, "OwnTextAction", "Строка из своего текста", Qt::CTRL | Qt::Key_T,
         &TForm1::OwnTextItemClick, "TrainingOwnTextButton", "Строка из\nсвоего текста"},
        {&TForm1::chooseTextAction_, "ChooseTextAction", "Выбрать свой текст…", Qt::CTRL | Qt::Key_O,
         &TForm1::ChooseTextItemClick, "TrainingChooseTextButton", "Выбрать\nсвой текст…"},
        {&TForm1::forgetTextAction_, "ForgetTextAction", "Забыть свой текст…", Qt::CTRL | Qt::SHIFT | Qt::Key_T,
         &TForm1::ForgetTextItemClick, "TrainingForgetTextButton", "Забыть\nсвой текст…"},
        {&TForm1::dailyGoalAction_, "DailyGoalAction", "Ежедневная цель…", Qt::CTRL | Qt::Key_G,
         &TForm1::DailyGoalItemClick, "TrainingDailyGoalButton", "Ежедневная\nцель…"},
        // Its caption and name follow the current profile (Unit1Profiles.cpp).
        {&TForm1::profileAction_, "ProfileAction", "Профиль клавиатуры…", Qt::CTRL | Qt::Key_P,
         &TForm1::ProfileActionClick, "TrainingProfileButton", "Профиль:"},
        {&TForm1::beatAction_, "BeatAction", "Ритм-тренер: бит для набора", Qt::CTRL | Qt::Key_B,
         &TForm1::BeatActionToggle, "TrainingBeatButton", "Ритм-тренер"},
        {&TForm1::beatTempoAction_, "BeatTempoAction", "Темп ритм-тренера…", Qt::CTRL | Qt::SHIFT | Qt::Key_B,
         &TForm1::BeatTempoClick, "TrainingBeatTempoButton", "Темп\nритм-тренера…"},
    };

    grbxTraining = new TXPGroupBox(tr("Тренировка"), XPPanel1);
    grbxTraining->setObjectName(QStringLiteral("grbxTraining"));
    grbxTraining->setGeometry(PanelBounds);
    grbxTraining->setAccessibleName(grbxTraining->title());
    // Coloured as the statistics panels are.
    QPalette colours = grbxTraining->palette();
    colours.setColor(QPalette::WindowText, colors::clXPBlue);
    colours.setColor(QPalette::Window, palette().color(QPalette::Window));
    grbxTraining->setPalette(colours);

    QList<QAction*> actions;
    int top = FirstButtonTop;
    for (const TrainingEntry& entry : trainingEntries) {
        QAction*& action = this->*entry.action;
        if (!action) {
            action = new QAction(QString::fromUtf8(entry.text), this);
            action->setObjectName(QLatin1String(entry.actionName));
            action->setShortcut(QKeySequence(entry.keys));
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
            connect(action, &QAction::triggered, this, entry.handler);
        }
        auto* button = new QPushButton(QString::fromUtf8(entry.caption), grbxTraining);
        button->setObjectName(QLatin1String(entry.buttonName));
        button->setGeometry(ButtonLeft, top, ButtonWidth, ButtonHeight);
        button->setFocusPolicy(Qt::NoFocus);
        bindButton(button, action);
        top += ButtonHeight + ButtonGap;
        actions << action;
    }
    // The description follows the actions' names: the profile's says which
    // profile is the current one.
    auto describe = [panel = grbxTraining, actions] {
        QStringList described;
        for (const QAction* action : actions)
            described << QStringLiteral("%1: %2").arg(action->text(), shortcutText(action));
        panel->setAccessibleDescription(described.join(QStringLiteral("; ")));
    };
    describe();
    for (QAction* action : std::as_const(actions))
        connect(action, &QAction::changed, grbxTraining, describe);

    // One line in the room the buttons leave at the panel's bottom; filled
    // once the window is up (daily_goal.h).
    LabelDailyGoal = new QLabel(grbxTraining);
    LabelDailyGoal->setObjectName(QStringLiteral("LabelDailyGoal"));
    LabelDailyGoal->setGeometry(DailyGoalBounds);
    LabelDailyGoal->setAlignment(Qt::AlignCenter);
    dailyGoal_ = new DailyGoal(services_.settings, *LabelDailyGoal, this);

    // Without a history there is nothing to look at.
    historyAction_->setEnabled(services_.history != nullptr);
    rhythmAction_->setEnabled(services_.history != nullptr);
}

void TForm1::DailyGoalItemClick()
{
    // Opened, not run: the window's event loop goes on, as do its tests.
    auto* dialog = new DailyGoalDialog(dailyGoal_->goalMinutes(), this);
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { dailyGoal_->setGoalMinutes(dialog->minutes()); });
    dialog->open();
}

void TForm1::RhythmActionClick()
{
    // The table's menu greys its item out instead; a button or a shortcut
    // pressed before any trial says why nothing opens.
    if (shownTrial_)
        RhythmItemClick();
    else
        practiceNote_->show(tr("Ритм показывается для испытания на экране: сначала наберите строку"));
}

}  // namespace tastoro
