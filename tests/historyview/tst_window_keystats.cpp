// The history window's keyboard and pairs tabs over a known history: the
// slowest pair comes first, a key's tooltip and accessible description hold
// its figures, the period switch chooses the trials, and a trial kept while
// the window is open counts at once.
#include "history_window.h"
#include "keyboard_tab.h"
#include "pairs_model.h"
#include "pairs_tab.h"
#include "trial_store.h"
#include "windowed_history.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace tastoro;

namespace {

// "abcd" typed with the pair given slow; every other interval about 100 ms.
// Every fourth trial also refuses an "x" where the "b" was due.
TrialRecord trialOf(const QDateTime& finished, int slowPair, int jitter)
{
    TrialRecord r;
    r.finishedUtc = finished.toUTC().toString(Qt::ISODateWithMs).toStdString();
    r.line = U"abcd";
    for (int k = 0; k < 3; ++k)
        r.intervalsMs.push_back((k == slowPair ? 400 : 100) + jitter);
    KeystrokeJournal j;
    j.keys = {{TimeSource::Clock, 80, false},
              {TimeSource::Clock, 90, false},
              {TimeSource::Clock, 70, false},
              {TimeSource::Clock, 60, false}};
    if (jitter % 4 == 0)
        j.refusals = {{1, U'b', U'x', 50}};
    r.journal = j;
    return r;
}

QString firstPair(PairsTab* tab)
{
    return tab->table()->model()->index(0, PairsModel::Pair).data().toString();
}

}  // namespace

class WindowKeyStatsTest : public QObject {
    Q_OBJECT
private slots:
    void tabsShowTheChosenTrials();
};

void WindowKeyStatsTest::tabsShowTheChosenTrials()
{
    QTemporaryDir dir;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    {
        TrialStore store(dir.path());
        for (int i = 0; i < 8; ++i) {
            QVERIFY(store.save(trialOf(now.addDays(-2).addSecs(i), 1, i)));   // "bc" slow
            QVERIFY(store.save(trialOf(now.addDays(-60).addSecs(i), 2, i)));  // "cd" slow, long ago
            QVERIFY(store.save(trialOf(now.addDays(-61).addSecs(i), 2, i)));
        }
    }
    WindowedHistory history(dir.path());
    HistoryWindow* window = history.showWindow();
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("HistoryTabs"));
    PairsTab* pairs = window->pairsTab();
    KeyboardTab* keyboard = window->keyboardTab();

    // The last 30 days, by default: the recent trials' slow pair first.
    tabs->setCurrentWidget(pairs);
    QTRY_VERIFY(!window->keyStatsPending());
    QTRY_COMPARE(pairs->table()->model()->rowCount(), 3);
    QCOMPARE(firstPair(pairs), QStringLiteral("bc"));
    const QAbstractItemModel* model = pairs->table()->model();
    QCOMPARE(model->index(0, PairsModel::Count).data().toString(), QStringLiteral("8"));
    QCOMPARE(model->index(0, PairsModel::Median).data().toString(), QStringLiteral("404"));  // 400 + 3.5, rounded
    QCOMPARE(model->index(0, PairsModel::Errors).data().toString(), QLocale().toString(0.0, 'f', 1));
    // Two of the eight "ab" intervals held the refused "x".
    pairs->findChild<QLineEdit*>(QStringLiteral("PairsFilter"))->setText(QStringLiteral("a"));
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, PairsModel::Errors).data().toString(), QLocale().toString(25.0, 'f', 1));
    pairs->findChild<QLineEdit*>(QStringLiteral("PairsFilter"))->clear();

    // All time: the older trials outnumber them.
    window->setPeriod(HistoryWindow::All);
    QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("HistoryPeriod"))->currentIndex(), int(HistoryWindow::All));
    QTRY_VERIFY(!window->keyStatsPending());
    QTRY_COMPARE(model->index(0, PairsModel::Count).data().toString(), QStringLiteral("24"));
    QCOMPARE(firstPair(pairs), QStringLiteral("cd"));

    // A trial kept while the window is open counts at once.
    history.record(trialOf(now, 0, 0));
    QTRY_COMPARE(model->index(0, PairsModel::Count).data().toString(), QStringLiteral("25"));

    // The keyboard: Latin letters, so QWERTY; each key carries its figures.
    tabs->setCurrentWidget(keyboard);
    QTRY_VERIFY(!window->keyStatsPending());
    QCOMPARE(keyboard->layout(), KeyboardLayout::English);
    KeyCap* b = nullptr;
    KeyCap* z = nullptr;
    for (KeyCap* key : keyboard->keys()) {
        if (key->key() == U'b')
            b = key;
        if (key->key() == U'z')
            z = key;
    }
    QVERIFY(b && z);
    QVERIFY2(b->toolTip().contains(QStringLiteral("набрано 25 раз")), qPrintable(b->toolTip()));
    QVERIFY2(b->toolTip().contains(QStringLiteral("x ×7")), qPrintable(b->toolTip()));  // typed in its place
    QVERIFY2(b->toolTip().contains(QStringLiteral("удержание 90 мс")), qPrintable(b->toolTip()));
    QCOMPARE(b->accessibleDescription(), b->toolTip());
    QVERIFY(z->accessibleDescription().contains(QStringLiteral("не набиралась")));

    // The arrow keys move between keys.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    b->setFocus();
    QTRY_VERIFY(b->hasFocus());
    QTest::keyClick(b, Qt::Key_Right);
    QTRY_COMPARE(static_cast<KeyCap*>(QApplication::focusWidget())->key(), U'n');
    auto* details = keyboard->findChild<QLabel*>(QStringLiteral("KeyDetails"));
    QVERIFY(details->text().startsWith(QStringLiteral("«n»")));
}

QTEST_MAIN(WindowKeyStatsTest)
#include "tst_window_keystats.moc"
