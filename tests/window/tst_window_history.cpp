// The main window's ties to the trial history: Ctrl+H and the interval
// table's menu open the one history window, finished trials are kept after
// the results are shown, faults are told once, and the history window
// deletes and exports. Every store lives in a temporary folder.
#include "form_fixture.h"

#include "history_notice.h"
#include "history_window.h"
#include "lazy_history.h"
#include "progress_chart.h"
#include "rhythm_chart.h"
#include "trials_model.h"
#include "windowed_history.h"

#include <QApplication>
#include <QLineSeries>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

using namespace tastoro;
using tastoro::testing::FormHarness;

namespace {

// Runs the main window against real history stores and checks how the two work together: opening
// the one history window, handing over finished trials, reporting faults, deleting, exporting and
// charting. init() makes a temporary folder, a WindowedHistory on it and a FormHarness holding
// that history; tests on faults or on the loadable module replace the harness with one on their
// own history. Trials reach a store either by typing them into the form or by saving them through
// a separate TrialStore on the same folder. Much of the work finishes in the event loop, so plain
// checks directly after a call prove what has not happened yet, and the QTRY checks wait for the
// rest.
QList<HistoryWindow*> historyWindows()
{
    QList<HistoryWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<HistoryWindow*>(w); h && h->isVisible())
            found.append(h);
    return found;
}

// Sends the context-menu event straight to the table's viewport and then looks for the open menu
// by name among the top-level windows. This needs the menu to open without a nested event loop,
// since sendEvent would otherwise not return until the menu was closed. Gives null when no such
// menu is visible.
QMenu* openMemo1Menu(FormHarness& h)
{
    QWidget* viewport = h.form->Memo1->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), viewport->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(viewport, &event);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Memo1Menu") && w->isVisible())
            return qobject_cast<QMenu*>(w);
    return nullptr;
}

// A history window that has opened may hold the activation, and a widget gets the keyboard focus
// only in the active window. Tests therefore call this before they go on typing in the form.
void activate(QWidget* window)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

}  // namespace

class WindowHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ctrlHOpensTheOneHistoryWindow_data();
    void ctrlHOpensTheOneHistoryWindow();
    void ctrlHNeverReachesARunningTrial();
    void historyWindowClosesWithTheMainWindow();
    void intervalTableMenuHasTheHistoryItemsFirst();
    void rhythmItemShowsTheTrialOnScreen();
    void finishedTrialIsKeptAfterTheResultsShow();
    void openWindowShowsEachNewTrial();
    void faultIsToldOnceWithoutAModalBox();
    void deletesSelectedAndAllAfterConfirmation();
    void exportsSelectedAndAllAsCsv();
    void programHistoryLoadsOnlyAfterTheFirstResults();
    void unusableHistoryModuleIsToldOnce_data();
    void unusableHistoryModuleIsToldOnce();
    void progressChartDrawsAtMostAThousandPoints_data();
    void progressChartDrawsAtMostAThousandPoints();
    void weakestPairsComeFromTheLastThirtyDays_data();
    void weakestPairsComeFromTheLastThirtyDays();

private:
    // The three owners are built from top to bottom in init() and released in the opposite order
    // in cleanup().
    std::unique_ptr<QTemporaryDir> dir_;
    QString folder_;
    std::shared_ptr<WindowedHistory> history_;
    std::unique_ptr<FormHarness> h_;
};

void WindowHistoryTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    // A subfolder that is not created here, so the store starts without its folder.
    folder_ = dir_->filePath(QStringLiteral("tastoro"));
    history_ = std::make_shared<WindowedHistory>(folder_);
    h_ = std::make_unique<FormHarness>(history_);
}

void WindowHistoryTest::cleanup()
{
    // The form goes first because it was given the history; then this reference to the history is
    // dropped, and last the temporary folder is removed with the files in it.
    h_.reset();
    history_.reset();
    dir_.reset();
}

void WindowHistoryTest::ctrlHOpensTheOneHistoryWindow_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("reference line") << "Edit1";
    QTest::newRow("typing box") << "Edit2";
    QTest::newRow("interval table") << "Memo1";
    QTest::newRow("practice button") << "Button3";
}

void WindowHistoryTest::ctrlHOpensTheOneHistoryWindow()
{
    QFETCH(QString, focus);
    FormHarness& h = *h_;
    h.edit("Edit1")->setText(QStringLiteral("abc"));
    QWidget* target = h.child(focus.toLatin1().constData());
    // The row names the control that has the focus, as the shortcut has to work from a text field,
    // the table and a button alike.
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());

    // Ctrl+H is also the control code for backspace, so a text field that took the key itself
    // could delete a character; the reference line is checked for that below.
    QTest::keyClick(target, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(historyWindows().size(), 1);
    HistoryWindow* first = historyWindows().front();
    QCOMPARE(h.edit("Edit1")->text(), QStringLiteral("abc"));  // no backspace in the line

    // The second press must start from the main window again. Comparing the pointers afterwards
    // shows that the existing window was reused, not closed and replaced.
    activate(h.form.get());
    target->setFocus();
    QTest::keyClick(target, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(historyWindows().size(), 1);
    QCOMPARE(historyWindows().front(), first);
}

void WindowHistoryTest::ctrlHNeverReachesARunningTrial()
{
    FormHarness& h = *h_;
    h.startTrialOn(QStringLiteral("abcd"));
    QTRY_VERIFY(h.edit("Edit2")->hasFocus());
    h.type(QStringLiteral("ab"));
    // NextPos counts from 1 and names the next expected character: after a and b are accepted it
    // is 3.
    QCOMPARE(h.form->trial().NextPos, 3);

    QTest::keyClick(h.edit("Edit2"), Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(historyWindows().size(), 1);
    QCOMPARE(h.edit("Edit2")->text(), QStringLiteral("ab"));
    QCOMPARE(h.form->trial().NextPos, 3);
    QVERIFY(h.form->trial().Active);

    activate(h.form.get());
    h.edit("Edit2")->setFocus();
    h.type(QStringLiteral("cd"));
    // The line has four characters, so a count of 4 shows that the trial went on from where the
    // shortcut interrupted it.
    QCOMPARE(h.label("Label2"), QStringLiteral("4"));
}

void WindowHistoryTest::historyWindowClosesWithTheMainWindow()
{
    // Otherwise the program would keep running once its window is closed.
    QTest::keyClick(h_->edit("Edit1"), Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(historyWindows().size(), 1);
    // A QObject deletes its children, so having the form as parent is what ties the window's life
    // to it.
    QCOMPARE(historyWindows().front()->parentWidget(), h_->form.get());
    // Destroys the form before cleanup() would; resetting the empty pointer there again does
    // nothing.
    h_.reset();
    QCOMPARE(historyWindows().size(), 0);
}

void WindowHistoryTest::intervalTableMenuHasTheHistoryItemsFirst()
{
    QMenu* menu = openMemo1Menu(*h_);
    QVERIFY(menu);
    const QList<QAction*> actions = menu->actions();
    // The two history items, the separator and at least two standard items.
    QVERIFY(actions.size() > 4);
    QCOMPARE(actions[0]->text(), QStringLiteral("Ритм этого испытания…"));
    QVERIFY(actions[1]->text().startsWith(QStringLiteral("История испытаний…")));
    QVERIFY(actions[2]->isSeparator());
    QVERIFY(!actions[3]->isSeparator());  // the standard editing items follow
    QVERIFY(!actions[0]->isEnabled());    // no trial on screen yet
    QVERIFY(actions[1]->isEnabled());

    // Triggers the action directly; the menu is closed by hand because no click went through it.
    actions[1]->trigger();
    menu->close();
    QCOMPARE(historyWindows().size(), 1);
}

void WindowHistoryTest::rhythmItemShowsTheTrialOnScreen()
{
    FormHarness& h = *h_;
    h.startTrialOn(QStringLiteral("xyz"));
    QTRY_VERIFY(h.edit("Edit2")->hasFocus());
    h.typeWithIntervals(QStringLiteral("xyz"), {250, 375});
    // The intervals add up to 250 + 375 = 625 ms, and 3 characters / 0.625 s * 60 gives 288 per
    // minute. The decimal point is that of the system locale.
    QCOMPARE(h.label("Label1"), QStringLiteral("288") + QLocale::system().decimalPoint() + QStringLiteral("000"));

    QMenu* menu = openMemo1Menu(h);
    QVERIFY(menu);
    QAction* rhythm = menu->actions().value(0);
    QVERIFY(rhythm->isEnabled());
    rhythm->trigger();
    menu->close();
    QCOMPARE(historyWindows().size(), 1);
    HistoryWindow* window = historyWindows().front();
    auto* chart = window->findChild<RhythmChart*>(QStringLiteral("RhythmChart"));
    QCOMPARE(window->findChild<QTabWidget*>(QStringLiteral("HistoryTabs"))->currentWidget(), chart);
    // Three characters have two intervals between them, hence two bars.
    QCOMPARE(chart->barCount(), 2);
    QVERIFY(chart->accessibleDescription().contains(QStringLiteral("Интервалов: 2")));

    // Cleared results leave no trial for the item.
    activate(h.form.get());
    QTest::mouseClick(h.child<QPushButton>("Button1"), Qt::LeftButton);
    menu = openMemo1Menu(h);
    QVERIFY(menu);
    QVERIFY(!menu->actions().value(0)->isEnabled());
    menu->close();
}

void WindowHistoryTest::finishedTrialIsKeptAfterTheResultsShow()
{
    FormHarness& h = *h_;
    h.startTrialOn(QStringLiteral("abc"));
    QTRY_VERIFY(h.edit("Edit2")->hasFocus());
    h.typeWithIntervals(QStringLiteral("abc"), {100, 300});
    // The results are on screen; the trial is handed over only after them.
    QCOMPARE(h.label("Label2"), QStringLiteral("3"));
    // No event loop has run since the last keystroke, so an empty queue and a missing file here
    // mean that the hand-over was put off, not that it is already done.
    QCOMPARE(history_->service().waiting(), 0u);
    QVERIFY(!QFile::exists(history_->service().path()));
    QTRY_VERIFY(QFile::exists(history_->service().path()));

    // The file's existence alone does not tell that the trial is in it, so the queue is waited for
    // before reading.
    QTRY_COMPARE(history_->service().waiting(), 0u);
    // A second store on the same folder reads back what was written, independently of the service
    // that wrote it.
    TrialStore reader(folder_);
    const std::vector<TrialSummary> rows = reader.summaries();
    QCOMPARE(rows.size(), 1u);
    const std::optional<TrialRecord> kept = reader.load(rows[0].id);
    QVERIFY(kept);
    QCOMPARE(kept->line, std::u32string(U"abc"));
    QCOMPARE(kept->intervalsMs, (std::vector<std::int64_t>{100, 300}));
    QCOMPARE(kept->end, TrialEnd::Figures);
    QVERIFY(QDateTime::fromString(QString::fromStdString(kept->finishedUtc), Qt::ISODateWithMs).isValid());
}

void WindowHistoryTest::openWindowShowsEachNewTrial()
{
    FormHarness& h = *h_;
    // Opened before any trial is typed, so the rows can appear only by the window following new
    // trials.
    HistoryWindow* window = history_->showWindow();
    QCOMPARE(window->model()->rowCount(), 0);
    activate(h.form.get());
    for (int i = 1; i <= 2; ++i) {
        h.startTrialOn(QStringLiteral("ab"));
        QTRY_VERIFY(h.edit("Edit2")->hasFocus());
        // One interval of 0 ms makes the total 0, for which no speed can be computed; the form
        // answers with an error box.
        h.typeWithIntervals(QStringLiteral("ab"), {0});  // total time 0: kept too, marked
        QTRY_COMPARE(window->model()->rowCount(), i);
        QTRY_VERIFY(h.form->findChild<QMessageBox*>(QStringLiteral("errorBox")));
        // Removed by hand, so that the next round finds its own box and not this one, and the form
        // can be activated again.
        delete h.form->findChild<QMessageBox*>(QStringLiteral("errorBox"));
        activate(h.form.get());
    }
    QCOMPARE(window->model()->trialAt(0).end, TrialEnd::TotalTimeZero);
    // The speed cell stays empty instead of showing a number from a division by zero.
    QCOMPARE(window->model()->index(0, TrialsModel::Speed).data().toString(), QString());
}

void WindowHistoryTest::faultIsToldOnceWithoutAModalBox()
{
    // A file where the data folder should be.
    const QString blocker = dir_->filePath(QStringLiteral("blocked"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The parent in this path is a plain file, so the folder cannot be created and saving fails.
    auto history = std::make_shared<WindowedHistory>(blocker + QStringLiteral("/tastoro"));
    // The new form is built before the assignment destroys the one from init().
    h_ = std::make_unique<FormHarness>(history);
    FormHarness& h = *h_;
    QSignalSpy notices(&history->service(), &HistoryService::notice);
    // Geometry and widget count are taken before the first fault, to compare with them after the
    // notice is shown.
    const QRect geometry = h.form->geometry();
    const int controls = h.form->findChildren<QWidget*>().size();

    for (int i = 0; i < 2; ++i) {
        h.startTrialOn(QStringLiteral("abc"));
        QTRY_VERIFY(h.edit("Edit2")->hasFocus());
        h.typeWithIntervals(QStringLiteral("abc"), {100, 300});
        QCOMPARE(h.label("Label2"), QStringLiteral("3"));
        // Handed over, and back from the store still waiting.
        QTRY_VERIFY(!history->service().writing() && history->service().waiting() == static_cast<std::size_t>(i + 1));
        // Gives a second notice time to arrive, so that the count of one below means something.
        QTest::qWait(10);
    }
    QCOMPARE(notices.size(), 1);
    QVERIFY(notices[0][0].toString().contains(QStringLiteral("История испытаний не сохраняется")));
    auto* notice = h.form->findChild<HistoryNotice*>(QStringLiteral("HistoryNotice"));
    QVERIFY(notice && notice->isVisible());
    QVERIFY(notice->isWindow());  // over the window, not one of its controls
    QCOMPARE(notice->text(), notices[0][0].toString());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(h.form->geometry(), geometry);
    // Exactly one widget was added, the notice itself.
    QCOMPARE(h.form->findChildren<QWidget*>().size() - 1, controls);
    QVERIFY(h.edit("Edit2")->hasFocus());

    // Once the folder can be written, the waiting trials are kept.
    QVERIFY(QFile::remove(blocker));
    // With the blocking file gone, opening the window is the only further step; no third trial is
    // typed to set the saving going.
    HistoryWindow* window = history->showWindow();
    QTRY_COMPARE(window->model()->rowCount(), 2);
}

void WindowHistoryTest::deletesSelectedAndAllAfterConfirmation()
{
    TrialStore seed(folder_);
    for (int i = 0; i < 4; ++i) {
        TrialRecord r;
        // The loop index completes the day, giving trials from 10 to 13 December in order of
        // saving.
        r.finishedUtc = QStringLiteral("2026-12-1%1T10:00:00.000Z").arg(i).toStdString();
        r.line = U"abc";
        r.intervalsMs = {100, 100 + i};
        QVERIFY(seed.save(r));
    }
    HistoryWindow* window = history_->showWindow();
    QTRY_COMPARE(window->model()->rowCount(), 4);
    QStringList questions;
    bool answer = false;
    // Takes the place of the question box. The answer is read at each call, so setting it to true
    // later changes the reply without installing the hook again.
    window->confirm = [&](QWidget*, const QString& q) {
        questions << q;
        return answer;
    };
    auto* table = window->findChild<QTableView*>(QStringLiteral("TrialsTable"));
    // The newest trial comes first, so row 1 is 12 December and row 2, added to the selection
    // below, is 11 December. After the deletion the 13th and the 10th are left.
    table->selectRow(1);
    table->selectionModel()->select(table->model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    auto* deleteSelected = window->findChild<QPushButton*>(QStringLiteral("DeleteSelectedButton"));
    QTest::mouseClick(deleteSelected, Qt::LeftButton);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(window->model()->rowCount(), 4);  // answered no

    answer = true;
    activate(window);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Delete);  // the same from the keyboard
    QCOMPARE(questions.size(), 2);
    QVERIFY(questions[1].contains(QStringLiteral("(2)")));
    QTRY_COMPARE(window->model()->rowCount(), 2);
    QCOMPARE(seed.summaries().size(), 2u);
    QCOMPARE(window->model()->trialAt(0).finished.date(), QDate(2026, 12, 13));
    QCOMPARE(window->model()->trialAt(1).finished.date(), QDate(2026, 12, 10));

    // The deletion before this runs beside the window; the next button is pressed only when that
    // work has ended.
    QTRY_VERIFY(!window->busy());
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("DeleteAllButton")), Qt::LeftButton);
    QCOMPARE(questions.size(), 3);
    QTRY_COMPARE(window->model()->rowCount(), 0);
    QCOMPARE(seed.summaries().size(), 0u);
}

void WindowHistoryTest::exportsSelectedAndAllAsCsv()
{
    // A comma and a double quote are the characters that CSV fields must quote; the first line
    // needs no quoting.
    const char* lines[] = {"ab", "x,y", "q\"r"};
    TrialStore seed(folder_);
    for (int i = 0; i < 3; ++i) {
        TrialRecord r;
        r.finishedUtc = QStringLiteral("2026-12-1%1T10:00:00.000Z").arg(i).toStdString();
        const QList<uint> chars = QString::fromUtf8(lines[i]).toUcs4();
        r.line.assign(chars.begin(), chars.end());
        // A line of n characters gets n - 1 intervals, of 100 ms and then 200 ms.
        for (std::size_t k = 1; k < r.line.size(); ++k)
            r.intervalsMs.push_back(100 * static_cast<std::int64_t>(k));
        QVERIFY(seed.save(r));
    }
    HistoryWindow* window = history_->showWindow();
    QTRY_COMPARE(window->model()->rowCount(), 3);
    const QString path = dir_->filePath(QStringLiteral("out.csv"));
    // The path is given only if the suggested name ends in .csv, which checks the suggestion along
    // with the export.
    window->chooseExportFile = [&](QWidget*, const QString& suggested) {
        return suggested.endsWith(QStringLiteral(".csv")) ? path : QString();
    };
    auto read = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    auto* table = window->findChild<QTableView*>(QStringLiteral("TrialsTable"));
    table->selectRow(1);  // the middle trial, "x,y"
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ExportSelectedButton")), Qt::LeftButton);
    // The mean of 100 and 200 ms is 150 ms, and the deviation is the mean minus the interval: 0.05
    // s and -0.05 s. The comma is quoted both as the character of its own row and as the next
    // character of the row before. Hold time, refusals and beat are empty because the seeded
    // records leave them unset.
    QTRY_COMPARE(read(),
                 QStringLiteral("finished_utc,position,character,interval_ms,deviation_s,hold_ms,refused_before,"
                                "trial,next_character,beat_ms\r\n"
                                "2026-12-11T10:00:00.000Z,1,x,100,0.05,,,2,\",\",\r\n"
                                "2026-12-11T10:00:00.000Z,2,\",\",200,-0.05,,,2,y,\r\n"));

    QTRY_VERIFY(!window->busy());
    // Without this the second read could find the first export and pass on old text.
    QVERIFY(QFile::remove(path));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ExportAllButton")), Qt::LeftButton);
    QTRY_VERIFY(!window->busy());
    const QStringList rows = read().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The header, then one row for each interval: one for the first line and two for each of the
    // others.
    QCOMPARE(rows.size(), 1 + 1 + 2 + 2);
    QVERIFY(rows[1].startsWith(QStringLiteral("2026-12-10T10:00:00.000Z,1,a,100,")));  // oldest first
    // A quote inside a quoted CSV field is doubled, so the single character becomes four quotes in
    // a row.
    QCOMPARE(rows[5], QStringLiteral("2026-12-12T10:00:00.000Z,2,\"\"\"\",200,-0.05,,,3,r,"));
}

namespace {

// On Linux this file lists what is mapped into the process, so a loaded library shows by its file
// name. The name is searched as plain bytes, and a list that cannot be opened gives false.
bool mapped(const QString& fileName)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(fileName.toUtf8());
}

bool moduleLoaded()
{
    return mapped(QStringLiteral("libtastoro-history.so"));
}

}  // namespace

void WindowHistoryTest::programHistoryLoadsOnlyAfterTheFirstResults()
{
    const QString folder = dir_->filePath(QStringLiteral("lazy"));
    auto history = std::make_shared<LazyHistory>(folder, QStringLiteral(TASTORO_HISTORY_MODULE_FILE));
    h_ = std::make_unique<FormHarness>(history);
    FormHarness& h = *h_;
    // Building the history and the form must not load the module yet.
    QVERIFY(!moduleLoaded());

    h.startTrialOn(QStringLiteral("abc"));
    QTRY_VERIFY(h.edit("Edit2")->hasFocus());
    h.typeWithIntervals(QStringLiteral("abc"), {100, 300});
    QCOMPARE(h.label("Label2"), QStringLiteral("3"));
    // Checked before the event loop runs again; the QTRY check below is what lets the hand-over,
    // and with it the loading, take place.
    QVERIFY(!moduleLoaded());  // the results come first
    QTRY_VERIFY(QFile::exists(folder + QStringLiteral("/history.sqlite")));
    QVERIFY(moduleLoaded());

    QTest::keyClick(h.edit("Edit2"), Qt::Key_H, Qt::ControlModifier);
    // The module's window class is its own copy: found by name, not by type.
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HistoryWindow") && w->isVisible())
            window = w;
    QVERIFY(window);
    auto* table = window->findChild<QTableView*>(QStringLiteral("TrialsTable"));
    QTRY_COMPARE(table->model()->rowCount(), 1);
    // Length is used as a plain column number here, so it works on a model that belongs to the
    // module.
    QCOMPARE(table->model()->index(0, TrialsModel::Length).data().toString(), QStringLiteral("3"));
}

void WindowHistoryTest::unusableHistoryModuleIsToldOnce_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("why");
    QTest::newRow("missing") << QStringLiteral("no-such-module.so") << QString();
    // Built against an earlier version of the history's interface.
    QTest::newRow("another version") << QStringLiteral(TASTORO_STALE_HISTORY_MODULE_FILE)
                                     << QStringLiteral("другой версии");
    QTest::newRow("not a plug-in") << QStringLiteral(TASTORO_PLAIN_MODULE_FILE) << QString();
}

void WindowHistoryTest::unusableHistoryModuleIsToldOnce()
{
    QFETCH(QString, module);
    QFETCH(QString, why);
    // filePath() puts the missing module's bare name into the temporary folder but gives back an
    // absolute path unchanged.
    auto history
        = std::make_shared<LazyHistory>(dir_->filePath(QStringLiteral("none")), QDir(dir_->path()).filePath(module));
    h_ = std::make_unique<FormHarness>(history);
    FormHarness& h = *h_;
    // Between the history and the window, to count what it is told.
    struct Listener : TrialHistoryListener {
        TForm1* form = nullptr;
        QStringList notices;
        // Counts the text and then passes it to the form, so the notice on screen can still be
        // checked.
        void notice(const QString& text) override
        {
            notices << text;
            form->HistoryNoticeShow(text);
        }
        void practiceRequested(PracticeKind) override {}
    } listener;
    // Set before the listener is installed, because notice() uses the form.
    listener.form = h.form.get();
    history->setListener(&listener);
    const QStringList& notices = listener.notices;
    for (int i = 0; i < 2; ++i) {
        h.startTrialOn(QStringLiteral("abc"));
        QTRY_VERIFY(h.edit("Edit2")->hasFocus());
        h.typeWithIntervals(QStringLiteral("abc"), {100, 300});
        QCOMPARE(h.label("Label2"), QStringLiteral("3"));
        // Lets the put-off hand-over run, so each round really meets the unusable module.
        QTest::qWait(20);
    }
    // Asks for the history a third way, after two finished trials; the number of notices must
    // still be one.
    QTest::keyClick(h.edit("Edit2"), Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(notices.size(), 1);
    const QString notice = notices[0];
    QVERIFY(notice.startsWith(QStringLiteral("История испытаний не сохраняется")));
    QVERIFY(notice.contains(why));
    auto* shown = h.form->findChild<HistoryNotice*>(QStringLiteral("HistoryNotice"));
    QVERIFY(shown && shown->isVisible());
    QCOMPARE(shown->text(), notice);
    QCOMPARE(historyWindows().size(), 0);
    // A stranger's code is never run: its id is read from the file.
    QVERIFY(!mapped(QFileInfo(module).fileName()));
}

void WindowHistoryTest::progressChartDrawsAtMostAThousandPoints_data()
{
    QTest::addColumn<int>("trials");
    QTest::addColumn<int>("points");
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("a thousand") << 1000 << 1000;
    // These counts fit keeping one trial in every k, with k the trials divided by 1000 and rounded
    // up: 1001 trials give k = 2 and 501 points, and 10,000 give k = 10 and 1000 points.
    QTest::newRow("one more") << 1001 << 501;
    QTest::newRow("ten thousand") << 10'000 << 1000;
}

void WindowHistoryTest::progressChartDrawsAtMostAThousandPoints()
{
    QFETCH(int, trials);
    QFETCH(int, points);
    std::vector<TrialSummary> rows;
    for (int i = 0; i < trials; ++i) {
        TrialSummary t;
        t.id = i + 1;
        // One minute apart, so no two trials share a point in time.
        t.finished = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(60LL * i);
        t.speedCpm = 100 + i % 7;
        // Trials with an odd index have no arrhythmia, so the second series may hold fewer points
        // than the first.
        t.arrhythmiaPct = i % 2 ? NAN : 5.0;  // some trials have no arrhythmia
        rows.push_back(t);
    }
    ProgressChart chart;
    chart.setTrials(rows);
    const QList<QAbstractSeries*> series = chart.chart()->series();
    QCOMPARE(series.size(), 2);
    QCOMPARE(static_cast<QLineSeries*>(series[0])->count(), points);
    QVERIFY(static_cast<QLineSeries*>(series[1])->count() <= points);
    // The description names the full number of trials even when fewer points are drawn.
    QVERIFY(chart.accessibleDescription().contains(QString::number(trials)));
}

void WindowHistoryTest::weakestPairsComeFromTheLastThirtyDays_data()
{
    QTest::addColumn<int>("recent");  // trials two days ago, "ef" slow
    QTest::addColumn<int>("old");     // trials 40 days ago, "kl" slower still
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("weakest");
    QTest::addColumn<int>("pairs");
    QTest::newRow("no trials") << 0 << 0 << 10 << QString() << 0;
    // A pair needs five clean intervals to be ranked.
    QTest::newRow("four recent trials") << 4 << 0 << 10 << QString() << 0;
    // The line has eleven pairs and each occurs once in a trial, so five trials make each pair
    // just eligible; the limit of ten then cuts the list.
    QTest::newRow("five recent trials") << 5 << 0 << 10 << "ef" << 10;
    QTest::newRow("three asked for") << 5 << 0 << 3 << "ef" << 3;
    // If the old trials counted, each pair would have ten intervals and the list would not be
    // empty.
    QTest::newRow("older trials left out") << 4 << 6 << 10 << QString() << 0;
    // Were the old trials counted, kl with its 900 ms intervals would compete for first place; ef
    // in front shows that they are not.
    QTest::newRow("recent and older trials") << 5 << 6 << 10 << "ef" << 10;
}

void WindowHistoryTest::weakestPairsComeFromTheLastThirtyDays()
{
    QFETCH(int, recent);
    QFETCH(int, old);
    QFETCH(int, count);
    QFETCH(QString, weakest);
    QFETCH(int, pairs);
    // Read once, so that recent and old trials are placed from the same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    TrialStore seed(folder_);
    // Saves one trial with even 100 ms intervals but for one slow interval. Index 4 lies between e
    // and f and index 10 between k and l, counting characters from 0.
    auto keep = [&seed](const QDateTime& finished, std::size_t slow, std::int64_t slowMs) {
        TrialRecord r;
        r.finishedUtc = finished.toString(Qt::ISODateWithMs).toStdString();
        r.line = U"abcdefghijkl";  // eleven pairs
        r.intervalsMs.assign(11, 100);
        r.intervalsMs[slow] = slowMs;  // the interval that ends at character slow + 1
        return seed.save(r);
    };
    for (int i = 0; i < recent; ++i)
        QVERIFY(keep(now.addDays(-2).addSecs(i), 4, 400));
    for (int i = 0; i < old; ++i)
        QVERIFY(keep(now.addDays(-40).addSecs(i), 10, 900));

    // An optional keeps a reply that has not come apart from a reply with no pairs, which several
    // rows expect.
    std::optional<std::vector<std::u32string>> found;
    history_->weakestPairs(count, history_.get(), [&found](std::vector<std::u32string> read) { found = read; });
    // No event loop has run since the call, so an answer here would mean that the reading was done
    // on the spot and held up the window.
    QVERIFY(!found);  // read beside the window
    QTRY_VERIFY(found);
    QCOMPARE(static_cast<int>(found->size()), pairs);
    if (!weakest.isEmpty())
        QCOMPARE(QString::fromStdU32String(found->front()), weakest);
}

QTEST_MAIN(WindowHistoryTest)
#include "tst_window_history.moc"
