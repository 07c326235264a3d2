// Today's minutes against the daily goal in the "Тренировка" panel: the
// line at its bottom counts each finished trial's time, keeps it in the
// settings for the next run, starts a new day at zero, and the goal's
// dialog (Ctrl+G) changes the goal or switches it off.
#include "form_fixture.h"

#include "daily_goal_dialog.h"
#include "daily_goal_setting.h"
#include "xp_group_box.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace tastoro;
using namespace tastoro::testing;

class WindowDailyGoalTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void aTrialAddsItsTimeToToday();
    void theDialogSwitchesTheGoalOffAndOn();
    void aNewDayStartsAtZero();
    void theLineSitsBelowTheButtons();

private:
    std::unique_ptr<FormHarness> harness()
    {
        return std::make_unique<FormHarness>(nullptr, [this](FormServices& services) {
            services.settings
                = [path = settingsPath()] { return std::make_unique<QSettings>(path, QSettings::IniFormat); };
        });
    }
    QString settingsPath() const { return dir_->filePath(QStringLiteral("tastoro.conf")); }
    QSettings settings() const { return QSettings(settingsPath(), QSettings::IniFormat); }
    DailyGoalDialog* openDialog(FormHarness& h)
    {
        // The window a dialog closed over is active again, as on a desktop.
        h.form->activateWindow();
        if (!QTest::qWaitForWindowActive(h.form.get()))
            return nullptr;
        h.edit("Edit2")->setFocus();
        QTest::keySequence(h.edit("Edit2"), QKeySequence(Qt::CTRL | Qt::Key_G));
        return h.form->findChild<DailyGoalDialog*>(QStringLiteral("DailyGoalDialog"));
    }

    std::unique_ptr<QTemporaryDir> dir_;
};

void WindowDailyGoalTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void WindowDailyGoalTest::aTrialAddsItsTimeToToday()
{
    auto h = harness();
    QTRY_COMPARE(h->label("LabelDailyGoal"), QStringLiteral("Сегодня: 0 / 15 мин"));
    h->startTrialOn(QStringLiteral("abc"));
    QTRY_VERIFY(h->edit("Edit2")->hasFocus());
    h->typeWithIntervals(QStringLiteral("abc"), {30'000, 31'000});  // 61 s within the trial
    QTRY_COMPARE(h->label("LabelDailyGoal"), QStringLiteral("Сегодня: 1 / 15 мин"));
    QCOMPARE(settings().value(tallyMsKey()).toLongLong(), 61'000);
    QCOMPARE(settings().value(tallyDayKey()).toLongLong(), static_cast<qint64>(localDayNow()));
    QCOMPARE(QAccessible::queryAccessibleInterface(h->child<QLabel>("LabelDailyGoal"))->text(QAccessible::Name),
             QStringLiteral("Ежедневная цель: Сегодня: 1 / 15 мин"));

    // The wait before the first key is not typing time.
    h->startTrialOn(QStringLiteral("xyz"));
    h->now += 600'000;
    h->typeWithIntervals(QStringLiteral("xyz"), {29'000, 30'000});
    QTRY_COMPARE(h->label("LabelDailyGoal"), QStringLiteral("Сегодня: 2 / 15 мин"));

    // The next run shows it before any trial.
    h.reset();
    h = harness();
    QTRY_COMPARE(h->label("LabelDailyGoal"), QStringLiteral("Сегодня: 2 / 15 мин"));
}

void WindowDailyGoalTest::theDialogSwitchesTheGoalOffAndOn()
{
    auto h = harness();
    QTRY_COMPARE(h->label("LabelDailyGoal"), QStringLiteral("Сегодня: 0 / 15 мин"));
    DailyGoalDialog* dialog = openDialog(*h);
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(dialog->enabledBox()->isChecked());
    QCOMPARE(dialog->minutesBox()->value(), 15);
    dialog->enabledBox()->click();
    QVERIFY(!dialog->minutesBox()->isEnabled());
    dialog->accept();
    QCOMPARE(h->label("LabelDailyGoal"), QStringLiteral("Сегодня: 0 мин"));
    QCOMPARE(settings().value(dailyGoalKey()).toInt(), 0);

    // Off stays off in the next run; on again, with the minutes chosen.
    h.reset();
    h = harness();
    QTRY_COMPARE(h->label("LabelDailyGoal"), QStringLiteral("Сегодня: 0 мин"));
    QTRY_VERIFY(!h->form->findChild<DailyGoalDialog*>());  // the first one is gone
    dialog = openDialog(*h);
    QVERIFY(dialog);
    QVERIFY(!dialog->enabledBox()->isChecked());
    dialog->enabledBox()->click();
    dialog->minutesBox()->setValue(30);
    dialog->accept();
    QCOMPARE(h->label("LabelDailyGoal"), QStringLiteral("Сегодня: 0 / 30 мин"));

    // Cancel changes nothing.
    QTRY_VERIFY(!h->form->findChild<DailyGoalDialog*>());
    dialog = openDialog(*h);
    QVERIFY(dialog);
    dialog->minutesBox()->setValue(5);
    dialog->reject();
    QCOMPARE(h->label("LabelDailyGoal"), QStringLiteral("Сегодня: 0 / 30 мин"));
    QCOMPARE(settings().value(dailyGoalKey()).toInt(), 30);
}

void WindowDailyGoalTest::aNewDayStartsAtZero()
{
    {
        QSettings kept = settings();
        kept.setValue(tallyDayKey(), static_cast<qint64>(localDayNow() - 1));
        kept.setValue(tallyMsKey(), 20 * 60'000);
        kept.setValue(dailyGoalKey(), 10);
    }
    auto h = harness();
    QTRY_COMPARE(h->label("LabelDailyGoal"), QStringLiteral("Сегодня: 0 / 10 мин"));
    h->startTrialOn(QStringLiteral("abc"));
    QTRY_VERIFY(h->edit("Edit2")->hasFocus());
    h->typeWithIntervals(QStringLiteral("abc"), {60'000, 60'000});
    QTRY_COMPARE(h->label("LabelDailyGoal"), QStringLiteral("Сегодня: 2 / 10 мин"));
    QCOMPARE(settings().value(tallyMsKey()).toLongLong(), 120'000);
}

void WindowDailyGoalTest::theLineSitsBelowTheButtons()
{
    auto h = harness();
    QWidget* panel = h->form->grbxTraining;
    auto* line = h->child<QLabel>("LabelDailyGoal");
    QVERIFY(line && panel->isAncestorOf(line) && line->isVisible());
    // In the panel's bottom 40 px, clear of every button, the widest text in full.
    QVERIFY(panel->rect().contains(line->geometry()));
    QVERIFY(line->geometry().top() >= panel->height() - 40);
    for (QPushButton* button : panel->findChildren<QPushButton*>())
        QVERIFY2(!button->geometry().intersects(line->geometry()), qPrintable(button->objectName()));
    QTRY_COMPARE(line->text(), QStringLiteral("Сегодня: 0 / 15 мин"));
    QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
    QCOMPARE(line->font(), panel->font());
    // A long goal in a smaller font, still in full.
    DailyGoalDialog* dialog = openDialog(*h);
    QVERIFY(dialog);
    dialog->minutesBox()->setValue(1440);
    dialog->accept();
    QCOMPARE(line->text(), QStringLiteral("Сегодня: 0 / 1440 мин"));
    QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
    QVERIFY(line->fontMetrics().height() <= line->height());
    QCOMPARE(line->focusPolicy(), Qt::NoFocus);
}

QTEST_MAIN(WindowDailyGoalTest)
#include "tst_window_daily_goal.moc"
