// The pairs tab against the period before, over a known history of two
// periods: a pair that got faster, one that got slower, one new in the last
// 30 days and one with too little data in the 30 before. The change column
// says better or worse by sign and colour, sorts with the pairs it cannot
// compare last in either order, the weak-pair lines' pairs show over the
// table, and the chart of a chosen pair gets its days.
#include "change_texts.h"
#include "history_window.h"
#include "keyboard_tab.h"
#include "pairs_model.h"
#include "pairs_tab.h"
#include "trend_chart.h"
#include "trial_store.h"
#include "windowed_history.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace tastoro;

namespace {

TrialRecord pairTrial(const QDateTime& finished, const char32_t* pair, std::int64_t ms)
{
    TrialRecord r;
    r.finishedUtc = finished.toUTC().toString(Qt::ISODateWithMs).toStdString();
    r.line = pair;
    r.intervalsMs = {ms};
    KeystrokeJournal j;
    j.keys = {{TimeSource::Clock, 80, false}, {TimeSource::Clock, 80, false}};
    r.journal = j;
    return r;
}

QStringList column(const QAbstractItemModel* model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

qint64 dayOf(const QDateTime& finished)
{
    return finished.toLocalTime().date().startOfDay().toMSecsSinceEpoch();
}

}  // namespace

class PairsChangeTest : public QObject {
    Q_OBJECT
private slots:
    void changeAgainstTheMonthBefore();
};

void PairsChangeTest::changeAgainstTheMonthBefore()
{
    QTemporaryDir dir;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime recent = now.addDays(-2);
    const QDateTime earlier = now.addDays(-45);
    {
        TrialStore store(dir.path());
        for (int i = 0; i < 6; ++i) {
            QVERIFY(store.save(pairTrial(earlier.addSecs(i), U"ab", 300)));
            // Twice as fast, on lines made for it: drilled.
            TrialRecord drilled = pairTrial(recent.addSecs(i), U"ab", 150);
            drilled.lineSource = LineSource::Weak;
            QVERIFY(store.save(drilled));
            QVERIFY(store.save(pairTrial(earlier.addSecs(i), U"cd", 100)));
            QVERIFY(store.save(pairTrial(recent.addSecs(i), U"cd", 125)));  // a quarter slower
            QVERIFY(store.save(pairTrial(recent.addSecs(i), U"ef", 100)));  // new
            QVERIFY(store.save(pairTrial(recent.addSecs(i), U"gh", 100)));
            if (i < 3)
                QVERIFY(store.save(pairTrial(earlier.addSecs(i), U"gh", 100)));  // too few before
        }
    }
    WindowedHistory history(dir.path());
    HistoryWindow* window = history.showWindow();
    PairsTab* pairs = window->pairsTab();
    window->findChild<QTabWidget*>(QStringLiteral("HistoryTabs"))->setCurrentWidget(pairs);
    QTRY_VERIFY(!window->keyStatsPending());
    QTableView* table = pairs->table();
    const QAbstractItemModel* model = table->model();
    QTRY_COMPARE(model->rowCount(), 4);

    // Sorted by the change, most improved first; what cannot be compared
    // comes last either way.
    table->sortByColumn(PairsModel::Change, Qt::DescendingOrder);
    QCOMPARE(column(model, PairsModel::Pair).mid(0, 2), (QStringList{QStringLiteral("ab"), QStringLiteral("cd")}));
    QCOMPARE(column(model, PairsModel::Change).mid(0, 2),
             (QStringList{QStringLiteral("▲ 50 %"), QStringLiteral("▼ 25 %")}));
    const QStringList uncompared = column(model, PairsModel::Change).mid(2);
    QCOMPARE(QSet<QString>(uncompared.begin(), uncompared.end()),
             (QSet<QString>{QStringLiteral("нов."), QStringLiteral("—")}));
    table->sortByColumn(PairsModel::Change, Qt::AscendingOrder);
    QCOMPARE(column(model, PairsModel::Pair).mid(0, 2), (QStringList{QStringLiteral("cd"), QStringLiteral("ab")}));

    // Better is green, worse red; the figures before stand beside it.
    QCOMPARE(model->index(1, PairsModel::Change).data(Qt::ForegroundRole).value<QColor>(),
             changeColour({ChangeKind::Compared, 6, 300, NAN, 50}));
    QVERIFY(model->index(0, PairsModel::Change).data(Qt::ForegroundRole).value<QColor>()
            != model->index(1, PairsModel::Change).data(Qt::ForegroundRole).value<QColor>());
    QCOMPARE(model->index(1, PairsModel::PreviousMedian).data().toString(), QStringLiteral("300"));
    QVERIFY(model->index(1, PairsModel::Change).data(Qt::ToolTipRole).toString().contains(QStringLiteral("лучше")));
    QVERIFY(model->index(0, PairsModel::Change).data(Qt::ToolTipRole).toString().contains(QStringLiteral("хуже")));
    QVERIFY(!model->headerData(PairsModel::Change, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty());

    // The weak-pair lines' pairs of the last 30 days, each with its change.
    const QString drillList = pairs->drillList()->text();
    QVERIFY2(drillList.contains(QStringLiteral("<b>ab</b>")) && drillList.contains(QStringLiteral("▲ 50 %")),
             qPrintable(drillList));

    // The chosen pair's days: its median and count on each, oldest first.
    table->setCurrentIndex(model->index(1, PairsModel::Pair));
    const TrendChart* chart = pairs->trendChart();
    const QList<QPointF> medians = chart->medianSeries()->points();
    QCOMPARE(medians.size(), 2);
    QCOMPARE(medians[0], QPointF(dayOf(earlier), 300));
    QCOMPARE(medians[1], QPointF(dayOf(recent), 150));
    QCOMPARE(chart->countSeries()->points(), (QList<QPointF>{QPointF(dayOf(earlier), 6), QPointF(dayOf(recent), 6)}));
    // Drilled on the recent day alone, the mark on that day's median.
    QCOMPARE(chart->drilledSeries()->points(), (QList<QPointF>{QPointF(dayOf(recent), 150)}));

    // All time has nothing before it: the columns stay empty.
    window->setPeriod(HistoryWindow::All);
    QTRY_VERIFY(!window->keyStatsPending());
    QTRY_COMPARE(column(model, PairsModel::Change), (QStringList{{}, {}, {}, {}}));

    // The keyboard can colour its keys by the change, and off by default.
    window->setPeriod(HistoryWindow::Month);
    KeyboardTab* keyboard = window->keyboardTab();
    window->findChild<QTabWidget*>(QStringLiteral("HistoryTabs"))->setCurrentWidget(keyboard);
    QTRY_VERIFY(!window->keyStatsPending());
    auto* byChange = keyboard->findChild<QCheckBox*>(QStringLiteral("KeyColourByChange"));
    QVERIFY(byChange && !byChange->isChecked());
    byChange->setChecked(true);
    for (KeyCap* key : keyboard->keys())
        if (key->key() == U'b')
            QVERIFY2(key->toolTip().contains(QStringLiteral("лучше")), qPrintable(key->toolTip()));
}

QTEST_MAIN(PairsChangeTest)
#include "tst_pairs_change.moc"
