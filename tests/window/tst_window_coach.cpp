// The rhythm coach in the window: off by default with nothing of it made;
// on by Ctrl+B, with its tempo from the typist's own history asked once;
// the mark of the character due on the beat at exact clock times; the
// trial's figures against the beat as a model of the same stamps computes
// them, clear of every other control; the adaptive tempo; the tempo set by
// hand; and the choices kept across runs.
#include "form_fixture.h"
#include "scripted_history.h"

#include "history_window.h"
#include "rhythm_chart.h"
#include "rhythm_coach.h"
#include "windowed_history.h"
#include "xp_group_box.h"
#include "xp_panel.h"

#include <QAction>
#include <QAreaSeries>
#include <QChart>
#include <QLineSeries>
#include <QTabWidget>
#include <QValueAxis>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdlib>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

// Runs a real form on a hand-set clock, types whole lines at chosen intervals and reads the
// outcome from the widgets, from the coach and from the trial records, which this history keeps
// instead of dropping. init() supplies a fresh settings folder and history, and harness() wires
// both into the form. The history is asked for its tempo when the coach is first switched on, so a
// test that needs another starting tempo must change history_ before toggle(). Forms made one
// after another in a single test share settings and history, which is how the keeping of choices
// is tested.
struct RecordingHistory : ScriptedHistory {
    void record(TrialRecord trial) override { kept.push_back(std::move(trial)); }
    std::vector<TrialRecord> kept;
};

// The figures as the typist would work them out from the stamps alone.
QString modelFigures(const std::vector<ClockMs>& intervals, int beat)
{
    // Beat 210 with 200, 230, 190, 260, 210: the differences are 10, 20, 20, 50 and 0, so four of
    // five lie within 21 ms (80 %) and the mean is 100 / 5 = 20 ms. The intervals add up to 1090
    // against 5 * 210 = 1050, a drift of +40.
    int onBeat = 0;
    double absSum = 0;
    ClockMs t = 0;
    for (ClockMs interval : intervals) {
        t += interval;
        // Dividing by 10.0 keeps the band's edge exact where the beat is no multiple of ten, and
        // the edge itself counts: at 210 an interval of 189 is on the beat.
        onBeat += std::abs(interval - beat) <= beat / 10.0 ? 1 : 0;
        absSum += std::abs(interval - beat);
    }
    const ClockMs drift = t - static_cast<ClockMs>(intervals.size()) * beat;
    // Both means divide by this, so the list must hold at least one interval.
    const auto n = static_cast<double>(intervals.size());
    // A late finish gets an explicit plus; a negative drift brings its own minus, and zero stands
    // without a sign.
    return QStringLiteral("В такт: %1 %   Отклонение от такта: %2 мс   Уход к концу: %3 мс")
        .arg(std::lround(100.0 * onBeat / n))
        .arg(std::lround(absSum / n))
        .arg(drift > 0 ? QStringLiteral("+%1").arg(drift) : QString::number(drift));
}

}  // namespace

// One object of this class lives through the whole run, so whatever a test changes in the fields
// stays until init() replaces it. today_ is left out there because no test changes it.
class WindowCoachTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void offByDefaultNothingOfItExists();
    void figuresMatchAModelOfTheStamps_data();
    void figuresMatchAModelOfTheStamps();
    void markFollowsTheBeat();
    void figuresLieInFreeRoom();
    void switchedOffItStops();
    void tempoSetByHand();
    void choicesKeptAcrossRuns();
    void rhythmChartDrawsTheBeat();
    void rhythmTabSwitchesTheCoach();

private:
    std::unique_ptr<FormHarness> harness()
    {
        // The settings function opens the same file anew at each call, so a later form reads what
        // an earlier one stored. It holds its own copy of the path, while the day and the sounds
        // go through this object, which must therefore outlive the form.
        return std::make_unique<FormHarness>(history_, [this](FormServices& services) {
            const QString path = settingsPath_;
            services.settings = [path] { return std::make_unique<QSettings>(path, QSettings::IniFormat); };
            services.today = [this] { return today_; };
            services.beatSound = [this](std::optional<int> tempo, double) { sounds_.push_back(tempo); };
        });
    }
    static void toggle(FormHarness& h)
    {
        // The keys are sent to the typing box, where a typist would press them. Each call flips
        // the state, so a second one switches the coach off again.
        h.edit("Edit2")->setFocus();
        QTest::keySequence(h.edit("Edit2"), QKeySequence(Qt::CTRL | Qt::Key_B));
    }

    // The folder vanishes with this object, taking the settings and any history written there
    // along.
    std::unique_ptr<QTemporaryDir> dir_;
    QString settingsPath_;
    std::shared_ptr<RecordingHistory> history_;
    std::int64_t today_ = 2'461'000;
    // The tempos handed to the beat sound, in order; an empty entry is what switching off sends.
    // back() needs at least one entry, so the tests read it only after the coach has been switched
    // on.
    std::vector<std::optional<int>> sounds_;
};

// Runs before every test and every data row. The new folder means no stored choices, so each one
// starts with the coach off.
void WindowCoachTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    settingsPath_ = dir_->filePath(QStringLiteral("tastoro.conf"));
    history_ = std::make_shared<RecordingHistory>();
    history_->tempo = {212.4, 500};  // a default of 210 ms
    sounds_.clear();
}

void WindowCoachTest::cleanup()
{
    history_.reset();
    dir_.reset();
}

// Looks for the parts by object name after a complete trial rather than right after opening, so a
// part made lazily while typing would be caught as well.
void WindowCoachTest::offByDefaultNothingOfItExists()
{
    auto h = harness();
    auto* action = h->form->findChild<QAction*>(QStringLiteral("BeatAction"));
    QVERIFY(action && action->isCheckable() && !action->isChecked());
    QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    QCOMPARE(action->text(), QStringLiteral("Ритм-тренер: бит для набора"));
    h->startTrialOn(QStringLiteral("abcd"));
    // Three intervals for four characters: the first character has none before it.
    h->typeWithIntervals(QStringLiteral("abcd"), {200, 200, 200});
    // Waits with the event loop running, as the record need not have arrived when typing ends. A
    // timeout leaves the test here, before kept[0] is read.
    QTRY_COMPARE(history_->kept.size(), std::size_t{1});
    QVERIFY(!history_->kept[0].beatMs);
    QVERIFY(!h->form->coach());
    QVERIFY(!h->form->findChild<RhythmCoach*>());
    QVERIFY(!h->form->findChild<QWidget*>(QStringLiteral("beatMarker")));
    QVERIFY(!h->form->findChild<QWidget*>(QStringLiteral("beatFigures")));
    QVERIFY(!h->form->findChild<QTimer*>(QStringLiteral("beatTimer")));
    QCOMPARE(history_->tempoAsked, 0);
    QVERIFY(sounds_.empty());
}

// The rows part the two conditions for a faster tempo. The first has 80 % on the beat and a drift
// of +40, and the beat drops by 10 ms. The second has nothing on the beat: 240 is 30 ms off,
// outside the band of 21.
void WindowCoachTest::figuresMatchAModelOfTheStamps_data()
{
    QTest::addColumn<std::vector<ClockMs>>("intervals");
    QTest::addColumn<int>("beatAfter");
    // At 210 ms the band is 189..231.
    QTest::newRow("80 % on the beat, drift under a beat: faster")
        << std::vector<ClockMs>{200, 230, 190, 260, 210} << 200;
    QTest::newRow("steadily late: unchanged") << std::vector<ClockMs>{240, 240, 240, 240, 240} << 210;
    // Ten times 21 ms early gives a drift of 1890 - 2100 = -210, exactly one beat. Though 100 %
    // are on the beat, the tempo has to stay.
    QTest::newRow("all on the beat, drifting a beat ahead: unchanged")
        << std::vector<ClockMs>{189, 189, 189, 189, 189, 189, 189, 189, 189, 189} << 210;
}

void WindowCoachTest::figuresMatchAModelOfTheStamps()
{
    QFETCH(std::vector<ClockMs>, intervals);
    QFETCH(int, beatAfter);
    auto h = harness();
    toggle(*h);
    QCOMPARE(history_->tempoAsked, 1);
    QVERIFY(h->form->coach());
    QCOMPARE(h->form->coach()->beatMs(), 210);
    QCOMPARE(sounds_.back(), std::optional<int>(210));

    // One character more than there are intervals; the eleven letters just cover the longest row
    // with its ten.
    const QString line = QStringLiteral("abcdefghijk").left(static_cast<qsizetype>(intervals.size()) + 1);
    h->startTrialOn(line);
    h->typeWithIntervals(line, intervals);
    const QString expected = modelFigures(intervals, 210);
    // Each label found must show the same text, whichever panel it lies in. The loop would also
    // pass with no label at all, so the Russian panel's one is then asked for by itself.
    for (QLabel* label : h->form->findChildren<QLabel*>(QStringLiteral("beatFigures")))
        QCOMPARE(label->text(), expected);
    auto* russian = h->form->grbx2->findChild<QLabel*>(QStringLiteral("beatFigures"));
    QVERIFY(russian && russian->isVisible());
    QTRY_COMPARE(history_->kept.size(), std::size_t{1});
    QCOMPARE(history_->kept[0].beatMs, std::optional<int>(210));
    // The record keeps the beat the trial was typed to, 210, while the coach already holds the
    // tempo for the next trial.
    QCOMPARE(h->form->coach()->beatMs(), beatAfter);
    // Only a changed tempo is announced and sounded anew. The note's second number is characters a
    // minute: 60000 / 200 = 300.
    if (beatAfter != 210) {
        QCOMPARE(h->label("PracticeNote"), QStringLiteral("Ритм-тренер: темп 200 мс (300 зн/мин)"));
        QCOMPARE(sounds_.back(), std::optional<int>(200));
    }
}

void WindowCoachTest::markFollowsTheBeat()
{
    // Replaces the tempo from init() and has to come before toggle(), which makes the coach ask
    // for it.
    history_->tempo = {180, 10};  // too little history: 300 ms
    auto h = harness();
    toggle(*h);
    QCOMPARE(h->form->coach()->beatMs(), 300);
    auto* marker = h->form->findChild<QWidget*>(QStringLiteral("beatMarker"));
    QVERIFY(marker && !marker->isVisible());
    h->startTrialOn(QStringLiteral("abcdefgh"));
    h->stroke(QStringLiteral("a"));
    QVERIFY(marker->isVisible());
    QLineEdit* line = h->edit("Edit1");
    // The mark moves by whole columns, so the width of one digit, rounded to full pixels, is taken
    // as the step for any character.
    const int step = qRound(QFontMetricsF(line->font()).horizontalAdvance(QLatin1Char('0')));
    const int first = line->x() + 4;
    // Characters are counted from one here. The first stroke starts the beat, and the mark stands
    // at the first column until a full beat has passed.
    QCOMPARE(h->form->coach()->dueCharacter(), 1);
    QCOMPARE(marker->x(), first);
    auto* timer = h->form->findChild<QTimer*>(QStringLiteral("beatTimer"));
    QVERIFY(timer->isActive());

    // With a beat of 300 ms the due character is elapsed / 300 + 1 in whole numbers, at most the
    // line's length: 299 gives 1, 300 gives 2, 650 gives 3. From 2100 on it is 8, the last
    // character, and 9000 does not lead past it.
    const std::pair<int, int> dueAt[] = {{299, 1}, {300, 2}, {650, 3}, {2099, 7}, {2100, 8}, {9000, 8}};
    for (auto [elapsed, due] : dueAt) {
        // The times count from the first stroke, stamped at 1,000,000. Calling tick() by hand puts
        // the mark at an exact time, without waiting for the real timer.
        h->now = 1'000'000 + elapsed;
        h->form->coach()->tick();
        QCOMPARE(h->form->coach()->dueCharacter(), due);
        QCOMPARE(marker->x(), first + (due - 1) * step);
    }
    // Beside the line, never over it, and never with the focus.
    QVERIFY(!marker->geometry().intersects(line->geometry()));
    // Asks for more than no overlap, which a mark below the line would pass too. bottom() is the
    // last row inside the rectangle, so the mark may touch the line.
    QVERIFY(marker->geometry().bottom() < line->y());
    QVERIFY(marker->y() >= 0);
    QCOMPARE(marker->focusPolicy(), Qt::NoFocus);
    QCOMPARE(QApplication::focusWidget(), h->edit("Edit2"));
    // At the line's end the mark waits for no further beat.
    QVERIFY(!timer->isActive());
}

void WindowCoachTest::figuresLieInFreeRoom()
{
    auto h = harness();
    toggle(*h);
    h->startTrialOn(QStringLiteral("abcdef"));
    // The long first interval makes wide figures: 3 of 5 on the beat, a mean deviation of 2080 / 5
    // = 416 ms and a drift of 3090 - 1050 = +2040.
    h->typeWithIntervals(QStringLiteral("abcdef"), {2200, 230, 190, 260, 210});
    for (TXPGroupBox* panel : {h->form->grbx1, h->form->grbx2}) {
        auto* figures = panel->findChild<QLabel*>(QStringLiteral("beatFigures"));
        QVERIFY(figures);
        QVERIFY(panel->rect().contains(figures->geometry()));
        QVERIFY2(figures->fontMetrics().horizontalAdvance(figures->text()) <= figures->width(),
                 qPrintable(figures->text()));
        // Geometry is relative to the parent, so only direct children are compared; the rectangle
        // of a deeper widget would be in other coordinates.
        for (QWidget* control : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control == figures)
                continue;
            // The value labels grow with their text: their widest figure too.
            QRect bounds = control->geometry();
            // setWidth() keeps the left edge, so a label is widened to the right, and max() keeps
            // one that is already wider as it is.
            if (qobject_cast<QLabel*>(control))
                bounds.setWidth(
                    std::max(bounds.width(), control->fontMetrics().horizontalAdvance(QStringLiteral("99999.9999"))));
            QVERIFY2(!bounds.intersects(figures->geometry()), qPrintable(control->objectName()));
        }
    }
}

void WindowCoachTest::switchedOffItStops()
{
    auto h = harness();
    toggle(*h);
    h->startTrialOn(QStringLiteral("abcdef"));
    h->typeWithIntervals(QStringLiteral("abcdef"), {210, 210, 210, 210, 210});
    // The second trial starts with the coach on and loses it after one character, to show that
    // switching off works in the middle of a line.
    h->startTrialOn(QStringLiteral("abcdef"));
    h->stroke(QStringLiteral("a"));
    QVERIFY(h->form->coach()->running());
    toggle(*h);
    QVERIFY(!h->form->coach()->running());
    QVERIFY(!h->form->findChild<QTimer*>(QStringLiteral("beatTimer"))->isActive());
    QVERIFY(!h->form->findChild<QWidget*>(QStringLiteral("beatMarker"))->isVisible());
    for (QLabel* label : h->form->findChildren<QLabel*>(QStringLiteral("beatFigures")))
        QVERIFY(!label->isVisible());
    QVERIFY(!sounds_.back());
    // Ends the trial begun above. Its record must carry no beat although the first character was
    // typed to one, while the record of the trial before keeps its own.
    h->typeWithIntervals(QStringLiteral("bcdef"), {210, 210, 210, 210});
    QTRY_COMPARE(history_->kept.size(), std::size_t{2});
    QVERIFY(history_->kept[0].beatMs);
    QVERIFY(!history_->kept[1].beatMs);
    QVERIFY(!h->form->coach()->running());
}

void WindowCoachTest::tempoSetByHand()
{
    auto h = harness();
    auto* action = h->form->findChild<QAction*>(QStringLiteral("BeatTempoAction"));
    QVERIFY(action);
    QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    // The dialog must not block: trigger() has to return with it still open for the next lines to
    // reach it.
    action->trigger();
    auto* dialog = h->form->findChild<QDialog*>(QStringLiteral("beatTempoDialog"));
    QVERIFY(dialog && dialog->isVisible());
    auto* beat = dialog->findChild<QSpinBox*>(QStringLiteral("beatMs"));
    // Values beyond the range are brought into it.
    beat->setValue(5000);
    QCOMPARE(beat->value(), 1000);
    beat->setValue(10);
    QCOMPARE(beat->value(), 60);
    beat->setValue(150);
    // Characters a minute again: 60000 / 150 = 400.
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("beatCpm"))->text(), QStringLiteral("400"));
    dialog->findChild<QCheckBox*>(QStringLiteral("beatAdaptive"))->setChecked(false);
    dialog->accept();
    // Accepting the dialog is enough to make a coach with the new tempo, though the beat itself is
    // still off until toggle().
    QCOMPARE(h->form->coach()->beatMs(), 150);
    // Fixed: a trial on the beat leaves it where it is.
    toggle(*h);
    // A tempo set by hand counts as known, so switching on must not ask the history for one.
    QCOMPARE(history_->tempoAsked, 0);
    h->startTrialOn(QStringLiteral("abcdef"));
    // All on the beat with no drift, which would make an adaptive tempo faster;
    // choicesKeptAcrossRuns() sees such a trial take 210 to 200.
    h->typeWithIntervals(QStringLiteral("abcdef"), {150, 150, 150, 150, 150});
    QCOMPARE(h->form->coach()->beatMs(), 150);
    QTRY_COMPARE(history_->kept.size(), std::size_t{1});
    QCOMPARE(history_->kept[0].beatMs, std::optional<int>(150));
}

void WindowCoachTest::choicesKeptAcrossRuns()
{
    {
        // The braces end the first form's life before the second is made, so the second can know
        // the choices only from the settings file.
        auto h = harness();
        toggle(*h);
        h->startTrialOn(QStringLiteral("abcdef"));
        h->typeWithIntervals(QStringLiteral("abcdef"), {210, 210, 210, 210, 210});
        QCOMPARE(h->form->coach()->beatMs(), 200);
    }
    // The history object is shared by the forms of this test, so the count from the first one has
    // to be cleared.
    history_->tempoAsked = 0;
    {
        auto h = harness();
        auto* action = h->form->findChild<QAction*>(QStringLiteral("BeatAction"));
        QVERIFY(action->isChecked());
        QVERIFY(h->form->coach());
        QCOMPARE(h->form->coach()->beatMs(), 200);
        QCOMPARE(history_->tempoAsked, 0);  // known already: the history is not asked again
        toggle(*h);
        QVERIFY(!action->isChecked());
    }
    // Read through a QSettings of the test's own: switching off stores the state but leaves the
    // tempo of 200 for the next time.
    QSettings settings(settingsPath_, QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("rhythmCoach/on")).toBool(), false);
    QCOMPARE(settings.value(QStringLiteral("rhythmCoach/beatMs")).toInt(), 200);
    auto h = harness();
    QVERIFY(!h->form->coach());
}

void WindowCoachTest::rhythmChartDrawsTheBeat()
{
    TrialRecord record;
    record.finishedUtc = "2026-12-17T10:00:00.000Z";
    record.line = U"abcdef";
    record.intervalsMs = {200, 230, 190, 260, 210};
    RhythmChart chart;
    chart.resize(600, 400);
    // Asks the chart anew at each call, since setTrial() changes which series it holds.
    const auto names = [&chart] {
        QStringList found;
        for (QAbstractSeries* series : chart.chart()->series())
            found << series->name();
        return found;
    };
    chart.setTrial(record);
    QVERIFY(!chart.beatMs());
    QVERIFY(!names().contains(QStringLiteral("Уход от такта (мс)")));

    record.beatMs = 210;
    chart.setTrial(record);
    QCOMPARE(chart.beatMs(), std::optional<int>(210));
    QVERIFY2(names().contains(QStringLiteral("Такт 210 мс")), qPrintable(names().join(u'|')));
    QVERIFY(names().contains(QStringLiteral("Такт ±10 %")));
    QLineSeries* drift = nullptr;
    QAreaSeries* band = nullptr;
    // A series with the right name but another type leaves its pointer null, so the check after
    // the loop catches a wrong kind as well as a missing one.
    for (QAbstractSeries* series : chart.chart()->series()) {
        if (series->name() == QStringLiteral("Уход от такта (мс)"))
            drift = qobject_cast<QLineSeries*>(series);
        if (series->name() == QStringLiteral("Такт ±10 %"))
            band = qobject_cast<QAreaSeries*>(series);
    }
    QVERIFY(drift && band);
    QList<qreal> driftMs;
    for (const QPointF& point : drift->points())
        driftMs << point.y();
    // The running sum of interval minus beat: -10, then +20 gives 10, -20 gives -10, +50 gives 40,
    // and 210 itself adds nothing.
    QCOMPARE(driftMs, (QList<qreal>{-10, 10, -10, 40, 40}));
    // The band is drawn in seconds, 210 ms plus and minus 21 ms, while the drift is in
    // milliseconds; hence the drift's own axis.
    QCOMPARE(band->upperSeries()->at(0).y(), 0.231);
    QCOMPARE(band->lowerSeries()->at(0).y(), 0.189);
    QVERIFY(chart.chart()->findChild<QValueAxis*>(QStringLiteral("DriftAxis")));
    QVERIFY(chart.accessibleDescription().contains(QStringLiteral("такт 210 мс, в такт 80 %, уход к концу 40 мс")));
}

void WindowCoachTest::rhythmTabSwitchesTheCoach()
{
    // Uses a history with a real window, as the recording one opens none, and keeps its files in
    // the test's temporary folder.
    auto history = std::make_shared<WindowedHistory>(dir_->filePath(QStringLiteral("history")));
    FormHarness h(history, [this](FormServices& services) {
        const QString path = settingsPath_;
        services.settings = [path] { return std::make_unique<QSettings>(path, QSettings::IniFormat); };
    });
    auto* action = h.form->findChild<QAction*>(QStringLiteral("BeatAction"));
    toggle(h);
    QVERIFY(action->isChecked());
    HistoryWindow* window = history->showWindow(h.form.get());
    auto* box = window->findChild<QCheckBox*>(QStringLiteral("CoachBox"));
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("Ритм-тренер"));
    QVERIFY(box->isChecked());
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("HistoryTabs"));
    // The box shows only while the rhythm chart's tab is the current one, so the tab is chosen
    // before the box is clicked.
    tabs->setCurrentWidget(window->findChild<RhythmChart*>(QStringLiteral("RhythmChart")));
    QVERIFY(box->isVisible());
    box->click();
    QVERIFY(!action->isChecked());
    QVERIFY(!h.form->coach()->running());
    box->click();
    // Box and action must follow each other both ways. A click on the box moves the action here,
    // and triggering the action must move the box next.
    QVERIFY(action->isChecked());
    // The main window's action moves the box too.
    action->trigger();
    QVERIFY(!box->isChecked());
    tabs->setCurrentIndex(0);
    QVERIFY(!box->isVisible());
    window->close();
}

QTEST_MAIN(WindowCoachTest)
#include "tst_window_coach.moc"
