// The history window's list: a kept trial added as one row in its place,
// type-ahead by the start of the line, rows whose numbers are beyond a
// trial shown as damaged and left out of the charts, the rhythm coach's
// share in the list and its tempo and share on the progress chart, and an
// export that can be cancelled from its progress dialog.
#include "history_window_fixture.h"

#include "history_window.h"
#include "progress_chart.h"
#include "rhythm_coach.h"
#include "rhythm_chart.h"
#include "table_columns.h"
#include "trials_model.h"
#include "windowed_history.h"

#include <QAction>
#include <QChart>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

bool execOn(const QString& path, const QString& sql)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("list-test"));
        db.setDatabaseName(path);
        ok = db.open() && QSqlQuery(db).exec(sql);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("list-test"));
    return ok;
}

QTableView* tableOf(HistoryWindow* window)
{
    return window->findChild<QTableView*>(QStringLiteral("TrialsTable"));
}

}  // namespace

class HistoryListTest : public QObject, private HistoryWindowFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keptTrialIsAddedAsOneRowInItsPlace();
    void typeAheadFindsTheLineFromAnyColumn_data();
    void typeAheadFindsTheLineFromAnyColumn();
    void damagedRowsAreShownAsSuchAndLeftOutOfTheCharts();
    void coachFiguresOnlyForTrialsTypedWithTheBeat();
    void trialKeptWithTheBeatBringsItsColumn();
    void exportCanBeCancelledFromItsProgressDialog();
    void trialsKeptWhileTheListIsReadOrPreparedAreListedOnce();
};

void HistoryListTest::init()
{
    openMainWindow();
}

void HistoryListTest::cleanup()
{
    closeMainWindow();
}

void HistoryListTest::keptTrialIsAddedAsOneRowInItsPlace()
{
    // Speeds of about 1000, 500 and 330 characters a minute.
    HistoryWindow* window = openOn({trialOf(QStringLiteral("fast"), 50, 1), trialOf(QStringLiteral("mid"), 110, 2),
                                    trialOf(QStringLiteral("slow"), 230, 3)});
    QVERIFY(window);
    tableOf(window)->sortByColumn(TrialsModel::Speed, Qt::DescendingOrder);
    QSignalSpy resets(window->model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(window->model(), &QAbstractItemModel::rowsInserted);

    h_->form->activateWindow();
    h_->startTrialOn(QStringLiteral("abc"));
    QTRY_VERIFY(h_->edit("Edit2")->hasFocus());
    h_->typeWithIntervals(QStringLiteral("abc"), {400, 600});  // 180 characters a minute
    QTRY_COMPARE(window->model()->rowCount(), 4);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted[0][1].toInt(), 3);  // the slowest, last
    QCOMPARE(window->model()->trialAt(3).lineStart, QStringLiteral("abc"));
    QVERIFY(window->model()->trialAt(3).id > 0);
    QCOMPARE(window->model()->index(3, TrialsModel::Speed).data().toString(), h_->label("Label1"));
}

void HistoryListTest::typeAheadFindsTheLineFromAnyColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("date") << int(TrialsModel::Finished);
    QTest::newRow("speed") << int(TrialsModel::Speed);
}

void HistoryListTest::typeAheadFindsTheLineFromAnyColumn()
{
    QFETCH(int, column);
    HistoryWindow* window
        = openOn({trialOf(QStringLiteral("apple pie"), 100, 1), trialOf(QStringLiteral("Cherry tart"), 100, 2),
                  trialOf(QStringLiteral("banana split"), 100, 3), trialOf(QStringLiteral("cherry jam"), 100, 4)});
    QVERIFY(window);
    QTableView* table = tableOf(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    table->setFocus();
    table->setCurrentIndex(window->model()->index(0, column));  // the newest, "cherry jam"
    QTest::qWait(QApplication::keyboardInputInterval() + 50);

    QTest::keyClicks(table, QStringLiteral("ba"));
    QCOMPARE(window->model()->trialAt(table->currentIndex().row()).lineStart, QStringLiteral("banana split"));
    QCOMPARE(table->currentIndex().column(), column);
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(table, QStringLiteral("CH"));  // either case, on from the current row
    QCOMPARE(window->model()->trialAt(table->currentIndex().row()).lineStart, QStringLiteral("Cherry tart"));
}

void HistoryListTest::damagedRowsAreShownAsSuchAndLeftOutOfTheCharts()
{
    HistoryWindow* window = openOn({trialOf(QStringLiteral("good one"), 100, 1)});
    QVERIFY(window);
    window->close();
    const QString file = QDir(folder_).filePath(TrialStore::fileName());
    {
        TrialStore more(folder_);
        QVERIFY(more.save(trialOf(QStringLiteral("edited figures"), 100, 2)));
        QVERIFY(more.save(trialOf(QStringLiteral("edited intervals"), 100, 3)));
    }
    QVERIFY(execOn(file, QStringLiteral("UPDATE trials SET speed_cpm = -5 WHERE line = 'edited figures'")));
    // Summed as they were, these would overflow the replay.
    QVERIFY(execOn(file, QStringLiteral("UPDATE trials SET intervals_ms = '9223372036854775807 9223372036854775807 "
                                        "1 1 1 1 1 1 1 1 1 1 1 1 1' WHERE line = 'edited intervals'")));
    window = history_->showWindow(h_->form.get());
    QTRY_COMPARE(window->model()->rowCount(), 3);
    QTRY_VERIFY(!window->busy());

    const TrialsModel* model = window->model();
    QCOMPARE(model->trialAt(1).lineStart, QStringLiteral("edited figures"));
    QVERIFY(model->trialAt(1).damaged);
    QCOMPARE(model->index(1, TrialsModel::Speed).data().toString(), QStringLiteral("запись повреждена"));
    QVERIFY(!model->index(1, TrialsModel::Speed).data(Qt::ToolTipRole).toString().isEmpty());
    auto* progress = window->findChild<ProgressChart*>(QStringLiteral("ProgressChart"));
    QVERIFY(progress->accessibleDescription().startsWith(QStringLiteral("Испытаний: 2;")));

    // The rhythm of either damaged row says so; the newest is selected first.
    auto* rhythm = window->findChild<RhythmChart*>(QStringLiteral("RhythmChart"));
    QTRY_COMPARE(rhythm->chart()->title(), QStringLiteral("Ритм: запись повреждена"));
    tableOf(window)->selectRow(2);
    QTRY_VERIFY(rhythm->chart()->title().startsWith(QStringLiteral("Ритм испытания")));
    tableOf(window)->selectRow(1);
    QTRY_COMPARE(rhythm->chart()->title(), QStringLiteral("Ритм: запись повреждена"));
}

void HistoryListTest::coachFiguresOnlyForTrialsTypedWithTheBeat()
{
    // Six characters, intervals 110 120 100 110 120: against a beat of 100 ms three lie
    // within ±10 ms (110 on the band's edge), against 120 ms four.
    TrialRecord without = trialOf(QStringLiteral("no bet"), 100, 1);
    TrialRecord slow = trialOf(QStringLiteral("steady"), 100, 2);
    slow.beatMs = 120;
    TrialRecord fast = trialOf(QStringLiteral("swifts"), 100, 3);
    fast.beatMs = 100;
    TrialRecord damaged = trialOf(QStringLiteral("broken"), 100, 4);
    damaged.beatMs = 100;
    // Without a trial typed with the beat, the list is as it was before the coach.
    HistoryWindow* window = openOn({without});
    QVERIFY(window);
    QCOMPARE(window->model()->columnCount(), int(TrialsModel::OnBeat));
    window->close();
    {
        TrialStore more(folder_);
        for (const TrialRecord& t : {slow, fast, damaged})
            QVERIFY(more.save(t));
    }
    QVERIFY(execOn(QDir(folder_).filePath(TrialStore::fileName()),
                   QStringLiteral("UPDATE trials SET speed_cpm = -5 WHERE line = 'broken'")));
    window = history_->showWindow(h_->form.get());
    QTRY_COMPARE(window->model()->rowCount(), 4);
    QTRY_VERIFY(!window->busy());
    QCOMPARE(window->model()->columnCount(), int(TrialsModel::ColumnCount));
    QVERIFY(tableOf(window)->columnWidth(TrialsModel::OnBeat) > 0);

    const TrialsModel* model = window->model();
    tableOf(window)->sortByColumn(TrialsModel::OnBeat, Qt::AscendingOrder);
    QStringList lines, shares;
    for (int row = 0; row < model->rowCount(); ++row) {
        lines << model->trialAt(row).lineStart;
        shares << model->index(row, TrialsModel::OnBeat).data().toString();
    }
    // Without a share, after every number, in the order they were.
    QCOMPARE(lines, QStringList({"swifts", "steady", "broken", "no bet"}));
    QCOMPARE(shares, QStringList({"60", "80", "", ""}));
    QCOMPARE(model->headerData(TrialsModel::OnBeat, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("В\nтакт\n(%)"));

    auto* progress = window->findChild<ProgressChart*>(QStringLiteral("ProgressChart"));
    auto* shown = window->findChild<QComboBox*>(QStringLiteral("ProgressShown"));
    QVERIFY(shown->isVisible());
    QCOMPARE(progress->leftSeries()->count(), 3);
    const auto at = [](const TrialRecord& t) {
        return double(
            QDateTime::fromString(QString::fromStdString(t.finishedUtc), Qt::ISODateWithMs).toMSecsSinceEpoch());
    };
    shown->setCurrentIndex(1);
    QTRY_COMPARE(progress->leftSeries()->points(), QList<QPointF>({{at(slow), 120}, {at(fast), 100}}));
    QCOMPARE(progress->rightSeries()->points(), QList<QPointF>({{at(slow), 80}, {at(fast), 60}}));
    QCOMPARE(progress->accessibleDescription(),
             QStringLiteral("Испытаний с ритм-тренером: 2; последнее: темп 100 мс, в такт 60 %"));
}

void HistoryListTest::trialKeptWithTheBeatBringsItsColumn()
{
    HistoryWindow* window = openOn({trialOf(QStringLiteral("no beat"), 100, 1)});
    QVERIFY(window);
    QCOMPARE(window->model()->columnCount(), int(TrialsModel::OnBeat));

    // The coach seen only (no sound here), at the new typist's tempo.
    h_->form->findChild<QAction*>(QStringLiteral("BeatAction"))->trigger();
    QTRY_VERIFY(h_->form->coach() && h_->form->coach()->tempoKnown());
    const std::int64_t beat = h_->form->coach()->beatMs();
    h_->form->activateWindow();
    h_->startTrialOn(QStringLiteral("abcd"));
    QTRY_VERIFY(h_->edit("Edit2")->hasFocus());
    h_->typeWithIntervals(QStringLiteral("abcd"), {beat, beat, 2 * beat});
    QTRY_COMPARE(window->model()->rowCount(), 2);
    QCOMPARE(window->model()->columnCount(), int(TrialsModel::ColumnCount));
    QCOMPARE(window->model()->trialAt(0).beatMs, std::optional<int>(int(beat)));
    QCOMPARE(window->model()->index(0, TrialsModel::OnBeat).data().toString(), QStringLiteral("67"));
    QCOMPARE(window->model()->index(1, TrialsModel::OnBeat).data().toString(), QString());
    // Fitted to its heading and rows as the others are.
    const QAbstractItemView* view = tableOf(window);
    QCOMPARE(tableOf(window)->columnWidth(TrialsModel::OnBeat),
             std::max(headingWidth(tableOf(window)->horizontalHeader(), TrialsModel::OnBeat),
                      view->sizeHintForColumn(TrialsModel::OnBeat)));
}

void HistoryListTest::exportCanBeCancelledFromItsProgressDialog()
{
    std::vector<TrialRecord> trials;
    for (int i = 0; i < 3000; ++i)
        trials.push_back(trialOf(QStringLiteral("a line of some thirty letters"), 100 + i % 50, 1 + i % 28));
    HistoryWindow* window = openOn(trials);
    QVERIFY(window);
    const QString path = dir_->filePath(QStringLiteral("all.csv"));
    window->chooseExportFile = [&](QWidget*, const QString&) { return path; };
    window->exportAll();
    QVERIFY(window->busy());
    // Cancelled at once, long before the last of the trials is written.
    auto* dialog = window->findChild<QProgressDialog*>(QStringLiteral("HistoryProgress"));
    QVERIFY(dialog);
    auto* cancel = dialog->findChild<QPushButton*>();
    QVERIFY(cancel);
    cancel->click();
    QTRY_VERIFY(!window->busy());
    QVERIFY(!QFile::exists(path));
    const QString status = window->findChild<QLabel*>(QStringLiteral("HistoryStatus"))->text();
    QVERIFY2(status.contains(QStringLiteral("Экспорт отменён")), qPrintable(status));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList());
}

// The window alone, its questions to the history answered here, so that a
// trial can be kept at each step of a long list's way to the screen: while
// the history reads it (the list read then holds the trial), and while the
// window prepares it beside itself (the trial follows the list).
void HistoryListTest::trialsKeptWhileTheListIsReadOrPreparedAreListedOnce()
{
    HistoryWindow window;
    SummariesReply answerList;
    connect(&window, &HistoryWindow::listWanted, this, [&](SummariesReply done) { answerList = std::move(done); });
    const QDateTime start(QDate(2026, 11, 1), QTime(10, 0), Qt::UTC);
    auto summary = [&](qint64 id, qint64 profile) {
        TrialSummary trial;
        trial.id = id;
        trial.profileId = profile;
        trial.finished = start.addSecs(id);
        trial.lineStart = QString::number(id);
        return trial;
    };
    constexpr qint64 Listed = 50'000;
    std::vector<TrialSummary> list;
    for (qint64 id = 1; id <= Listed; ++id)
        list.push_back(summary(id, 1));

    window.showProfile(qint64(1));
    QVERIFY(answerList);
    QVERIFY(window.busy());
    // Kept and saved before the read: the list holds it, and the report
    // of its keeping adds no second row.
    list.push_back(summary(Listed + 1, 1));
    window.addTrials({list.back()});
    std::exchange(answerList, nullptr)(list);
    // Kept after the read, while the window prepares the long list: it
    // follows the list; one of another profile is not listed.
    window.addTrials({summary(Listed + 2, 1), summary(Listed + 3, 2)});
    QVERIFY(window.busy());

    QTRY_VERIFY(!window.busy());
    QCOMPARE(window.model()->rowCount(), int(Listed + 2));
    std::vector<qint64> ids;
    for (int row = 0; row < window.model()->rowCount(); ++row)
        ids.push_back(window.model()->trialAt(row).id);
    std::sort(ids.begin(), ids.end());
    QCOMPARE(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    QCOMPARE(ids.back(), Listed + 2);
    QVERIFY(!answerList);
}

QTEST_MAIN(HistoryListTest)
#include "tst_history_list.moc"
