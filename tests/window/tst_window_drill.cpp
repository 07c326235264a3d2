// "Тренировать выбранное": a pair chosen in the history window's pairs tab,
// or a key in its keyboard tab, and the tab's button ask for a drill of it;
// the main window then makes lines in which it comes up again and again, by
// the button and by Ctrl+D, until Ctrl+L goes back to the weak pairs. With
// nothing chosen, or with a choice no word holds, a note says what to do.
// The pairs tab's "как в тексте" is kept in the settings, and Ctrl+L follows
// it. A trial typed on a drill line is kept as such, one on a weak-pair
// line too.
#include "form_fixture.h"
#include "scripted_history.h"

#include "history_window.h"
#include "keyboard_tab.h"
#include "pairs_model.h"
#include "pairs_tab.h"
#include "practice_settings.h"
#include "trial_store.h"
#include "windowed_history.h"
#include "xp_group_box.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

// "abcd" with "bc" slow, enough times for the pairs tab to rank it.
TrialRecord trialOf(const QDateTime& finished, int jitter)
{
    TrialRecord r;
    r.finishedUtc = finished.toUTC().toString(Qt::ISODateWithMs).toStdString();
    r.line = U"abcd";
    r.intervalsMs = {100 + jitter, 400 + jitter, 100 + jitter};
    KeystrokeJournal j;
    j.keys.resize(4);
    r.journal = j;
    return r;
}

struct Listener : TrialHistoryListener {
    void notice(const QString&) override {}
    void practiceRequested(PracticeKind) override {}
    void drillRequested(const std::u32string& chosen) override { drills.push_back(chosen); }
    std::vector<std::u32string> drills;
};

QString practiceNote(FormHarness& h)
{
    auto* note = h.child<QLabel>("PracticeNote");
    return note && note->isVisible() ? note->text() : QString();
}

int timesIn(const QString& line, const QString& target)
{
    int count = 0;
    for (qsizetype at = line.indexOf(target); at >= 0; at = line.indexOf(target, at + 1))
        ++count;
    return count;
}

// Keeps the trials it is handed, to see where their lines came from.
struct RecordingHistory : ScriptedHistory {
    void record(TrialRecord trial) override { kept.push_back(std::move(trial)); }
    std::vector<TrialRecord> kept;
};

const QString chooseFirst = QStringLiteral("Сначала выберите сочетание или клавишу в окне истории (Ctrl+H), "
                                           "на вкладке «Сочетания» или «Клавиатура»");

}  // namespace

class WindowDrillTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pairsTabButtonAsksForADrillOfThePair();
    void keyboardTabButtonAsksForADrillOfTheKey();
    void drillLinesUntilTheWeakPairsAgain();
    void choiceNoWordHoldsGivesANote();
    void drillActionInThePanel();
    void asInTextIsKeptAndMakesTheWeakLineProse();

private:
    std::unique_ptr<FormHarness> harness(std::shared_ptr<TrialHistory> history)
    {
        return std::make_unique<FormHarness>(std::move(history), [this](FormServices& services) {
            services.dictionaryFolder = dictionaries_;
            services.dataFolder = dir_->filePath(QStringLiteral("data"));
        });
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QString dictionaries_;
};

void WindowDrillTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    dictionaries_ = dir_->filePath(QStringLiteral("hunspell"));
    QVERIFY(QDir().mkpath(dictionaries_));
    QVERIFY(QFile::copy(QStringLiteral(TASTORO_RU_DIC), QDir(dictionaries_).filePath(QStringLiteral("ru_RU.dic"))));
}

void WindowDrillTest::cleanup()
{
    dir_.reset();
}

void WindowDrillTest::pairsTabButtonAsksForADrillOfThePair()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    {
        TrialStore store(dir_->path());
        for (int i = 0; i < 8; ++i)
            QVERIFY(store.save(trialOf(now.addDays(-1).addSecs(i), i)));
    }
    WindowedHistory history(dir_->path());
    Listener listener;
    history.setListener(&listener);
    HistoryWindow* window = history.showWindow();
    PairsTab* pairs = window->pairsTab();
    window->findChild<QTabWidget*>(QStringLiteral("HistoryTabs"))->setCurrentWidget(pairs);
    QTRY_VERIFY(!window->keyStatsPending());
    QTRY_COMPARE(pairs->table()->model()->rowCount(), 3);

    auto* button = pairs->findChild<QPushButton*>(QStringLiteral("DrillButton"));
    QVERIFY(button && button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Тренировать выбранное"));
    QVERIFY(!button->isEnabled());  // nothing chosen yet

    // The weakest first: "bc"; the second row is chosen.
    QCOMPARE(pairs->table()->model()->index(0, PairsModel::Pair).data().toString(), QStringLiteral("bc"));
    const QString second = pairs->table()->model()->index(1, PairsModel::Pair).data().toString();
    pairs->table()->selectRow(1);
    QVERIFY(button->isEnabled());
    QVERIFY(button->toolTip().contains(second));
    button->click();
    QCOMPARE(listener.drills.size(), 1u);
    QCOMPARE(QString::fromStdU32String(listener.drills.front()), second);

    // The letters-only view keeps letter pairs.
    auto* kinds = pairs->findChild<QComboBox*>(QStringLiteral("PairKinds"));
    QVERIFY(kinds);
    kinds->setCurrentIndex(1);
    QCOMPARE(pairs->table()->model()->rowCount(), 3);
}

void WindowDrillTest::keyboardTabButtonAsksForADrillOfTheKey()
{
    WindowedHistory history(dir_->path());
    Listener listener;
    history.setListener(&listener);
    HistoryWindow* window = history.showWindow();
    KeyboardTab* keyboard = window->keyboardTab();
    window->findChild<QTabWidget*>(QStringLiteral("HistoryTabs"))->setCurrentWidget(keyboard);
    auto* button = keyboard->findChild<QPushButton*>(QStringLiteral("DrillButton"));
    QVERIFY(button && button->isVisible());
    QVERIFY(!button->isEnabled());

    KeyCap* chosen = nullptr;
    for (KeyCap* key : keyboard->keys())
        if (key->key() == U'ж')
            chosen = key;
    QVERIFY(chosen);
    QTest::mouseClick(chosen, Qt::LeftButton);
    QVERIFY(chosen->isChosen());
    QVERIFY(button->isEnabled());
    button->click();
    QCOMPARE(listener.drills.size(), 1u);
    QCOMPARE(listener.drills.front(), std::u32string(U"ж"));

    // One key at a time.
    KeyCap* other = keyboard->keys().front();
    QTest::mouseClick(other, Qt::LeftButton);
    QVERIFY(other->isChosen() && !chosen->isChosen());
}

void WindowDrillTest::drillLinesUntilTheWeakPairsAgain()
{
    auto history = std::make_shared<RecordingHistory>();
    history->weak = {U"жд", U"ц ", U"шк", U" э", U"хо", U"ще", U"ль", U"ры", U"зд", U"ю "};
    auto h = harness(history);
    QLineEdit* line = h->edit("Edit1");

    // Nothing chosen yet: how to choose.
    QTest::keyClick(h->edit("Edit2"), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(practiceNote(*h), chooseFirst);

    QVERIFY(history->listener);
    history->listener->drillRequested(U"ст");
    QTRY_COMPARE_WITH_TIMEOUT(timesIn(line->text(), QStringLiteral("ст")) >= 3, true, 10000);
    QVERIFY(h->edit("Edit2")->hasFocus());
    h->type(line->text());
    QTRY_COMPARE(history->kept.size(), 1u);
    QCOMPARE(history->kept.back().lineSource, std::string(LineSource::Drill));

    // The choice stays: Ctrl+D and the panel's button give new lines for it.
    for (int n = 0; n < 3; ++n) {
        const QString before = line->text();
        h->wallMs += 1000;  // another seed, another line
        if (n == 1)
            QTest::mouseClick(h->child<QPushButton>("TrainingDrillButton"), Qt::LeftButton);
        else
            QTest::keyClick(h->edit("Edit2"), Qt::Key_D, Qt::ControlModifier);
        QTRY_VERIFY(line->text() != before);
        QVERIFY2(timesIn(line->text(), QStringLiteral("ст")) >= 3, qPrintable(line->text()));
    }

    // Back to the weak pairs: Ctrl+L, and the choice is gone.
    QTest::keyClick(h->edit("Edit2"), Qt::Key_L, Qt::ControlModifier);
    QTRY_VERIFY(line->text().contains(QStringLiteral("жд")));
    QTest::keyClick(h->edit("Edit2"), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(practiceNote(*h), chooseFirst);
}

void WindowDrillTest::choiceNoWordHoldsGivesANote()
{
    auto history = std::make_shared<ScriptedHistory>();
    auto h = harness(history);
    const QString before = h->edit("Edit1")->text();
    history->listener->drillRequested(U"ъъ");
    QTRY_COMPARE_WITH_TIMEOUT(practiceNote(*h),
                              QStringLiteral("Ни в одном слове нет «ъъ»: выберите другое сочетание или клавишу"),
                              10000);
    QCOMPARE(h->edit("Edit1")->text(), before);
    // A sign: no plain word holds it either.
    history->listener->drillRequested(U",");
    QTRY_VERIFY(practiceNote(*h).startsWith(QStringLiteral("Ни в одном слове нет «,»")));
}

void WindowDrillTest::drillActionInThePanel()
{
    auto h = harness(std::make_shared<ScriptedHistory>());
    auto* button = h->child<QPushButton>("TrainingDrillButton");
    QVERIFY(button && button->isVisible() && h->form->grbxTraining->isAncestorOf(button));
    QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
             QStringLiteral("Тренировать выбранное"));
    const QString keys = QKeySequence(Qt::CTRL | Qt::Key_D).toString(QKeySequence::NativeText);
    QVERIFY(button->toolTip().contains(keys));
    QVERIFY(h->form->grbxTraining->accessibleDescription().contains(QStringLiteral("Тренировать выбранное: ") + keys));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(practiceNote(*h), chooseFirst);
}

void WindowDrillTest::asInTextIsKeptAndMakesTheWeakLineProse()
{
    practiceSettings().remove(asInTextKey());
    {
        WindowedHistory history(dir_->path());
        auto* box = history.showWindow()->pairsTab()->findChild<QCheckBox*>(QStringLiteral("AsInTextBox"));
        QVERIFY(box && !box->isChecked());
        box->click();
    }
    // Another run: still ticked.
    WindowedHistory history(dir_->path());
    auto* box = history.showWindow()->pairsTab()->findChild<QCheckBox*>(QStringLiteral("AsInTextBox"));
    QVERIFY(box && box->isChecked());

    auto scripted = std::make_shared<RecordingHistory>();
    scripted->weak = {U"а,", U"жд", U"ц ", U"шк", U" э", U"хо", U"ще", U"ль", U"ры", U"зд"};
    auto h = std::make_unique<FormHarness>(scripted, [this](FormServices& services) {
        services.dictionaryFolder = dictionaries_;
        services.weakLineAsInText = [] { return practiceSettings().value(asInTextKey(), false).toBool(); };
    });
    QLineEdit* line = h->edit("Edit1");
    QTest::keyClick(h->edit("Edit2"), Qt::Key_L, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(line->text().endsWith(QLatin1Char('.')), 10000);
    QVERIFY2(line->text().front().isUpper() && line->text().contains(QStringLiteral("а, ")), qPrintable(line->text()));
    QVERIFY(line->text().size() <= 60);
    h->type(line->text());
    QTRY_COMPARE(scripted->kept.size(), 1u);
    QCOMPARE(scripted->kept.back().lineSource, std::string(LineSource::Weak));

    // Unticked: plain lowercase words again.
    box->click();
    h->wallMs += 1000;
    QTest::keyClick(h->edit("Edit2"), Qt::Key_L, Qt::ControlModifier);
    QTRY_VERIFY(!line->text().endsWith(QLatin1Char('.')));
    QCOMPARE(line->text(), line->text().toLower());
    QVERIFY(!line->text().contains(QLatin1Char(',')));
    practiceSettings().remove(asInTextKey());
}

QTEST_MAIN(WindowDrillTest)
#include "tst_window_drill.moc"
