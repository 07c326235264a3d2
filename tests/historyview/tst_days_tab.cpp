// The "Дни" tab: the calendar fed known days shows each in its square and
// shade, with its date and minutes in a tooltip and for the arrow keys;
// today's minutes against the goal and the streaks read as a typist says
// them; and, from a real history file, the window counts today's minutes.
#include "days_calendar.h"
#include "days_tab.h"
#include "history_window.h"
#include "windowed_history.h"

#include <QApplication>
#include <QDateTime>
#include <QHelpEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

using namespace tastoro;

namespace {

// A fixed day, so the shades and dates expected below don't hang on the clock. It is a Wednesday,
// so the day before stands in the same week's column, which the step between squares is measured
// by.
const std::int64_t Today = dayNumber({2026, 12, 16});

// One day for each shade against a goal of 15 minutes: 1 minute takes shade 1, 7:59 shade 2, 20
// minutes shade 3 and 40 shade 4. A day with no entry, such as Today - 3, is one without practice.
// Each entry holds milliseconds, then the number of trials.
std::shared_ptr<PracticeDaysResult> knownDays()
{
    auto result = std::make_shared<PracticeDaysResult>();
    result->today = Today;
    // 479,000 ms is past the 450,000 of half the goal, though the 7 whole minutes the label shows
    // would fall short of it.
    result->days[Today] = {7 * 60'000 + 59'000, 3};  // over half of 15 minutes
    result->days[Today - 1] = {20 * 60'000, 10};
    result->days[Today - 2] = {40 * 60'000, 25};
    result->days[Today - 10] = {60'000, 1};
    result->days[Today - 400] = {60'000, 1};  // beyond the year shown
    // Handed over ready made, to agree with the three days ending today; the tab is tested on how
    // it words the streaks, not on counting them.
    result->streaks = {3, 3};
    return result;
}

QString text(DaysTab& tab, const char* name)
{
    return tab.findChild<QLabel*>(QLatin1String(name))->text();
}

// Finds the square by its distance from the first day, so the grid must hold consecutive days,
// oldest first. With Today - 364 in front, Today is at index 364. A day outside the grid makes
// at() throw, one before the first too, as the negative difference becomes a huge index.
const GridDay& cellOf(const DaysCalendar& calendar, std::int64_t day)
{
    const auto& days = calendar.grid().days;
    return days.at(static_cast<std::size_t>(day - days.front().day));
}

// Reads the colour really drawn, at the middle of the square, away from its edges.
QColor paintedAt(DaysCalendar& calendar, std::int64_t day)
{
    const QImage image = calendar.grab().toImage();
    const QPoint centre = calendar.cellRect(cellOf(calendar, day)).center();
    // The grabbed image is in device pixels and cellRect in logical ones: at a scale of 1.5 a
    // centre at 10 is read from pixel 15.
    const qreal scale = image.devicePixelRatio();
    return image.pixelColor(QPoint(qRound(centre.x() * scale), qRound(centre.y() * scale)));
}

// Finishes by the real clock, since the history window counts the real today and not the constant
// above. Intervals lie between characters, so two of them need a line of three.
TrialRecord trialNow(std::vector<std::int64_t> intervals)
{
    TrialRecord trial;
    trial.finishedUtc = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    // Must come before the intervals are moved away, as it takes its length from them.
    trial.line = std::u32string(intervals.size() + 1, U'a');
    trial.intervalsMs = std::move(intervals);
    return trial;
}

}  // namespace

class DaysTabTest : public QObject {
    Q_OBJECT
private slots:
    void showsTodayAgainstTheGoalAndTheStreaks();
    void everyDayOfTheYearInItsShade();
    void tooltipAndArrowKeysTellTheDay();
    void theGoalChangesTheShades();
    void plurals_data();
    void plurals();
    void historyWindowCountsTodayFromTheFile();
};

void DaysTabTest::showsTodayAgainstTheGoalAndTheStreaks()
{
    DaysTab tab;
    QCOMPARE(text(tab, "DaysToday"), QStringLiteral("Сегодня: —"));
    tab.setResult(knownDays(), 15);
    QCOMPARE(text(tab, "DaysToday"), QStringLiteral("Сегодня: 7 / 15 мин"));  // 7:59 is not yet 8
    QCOMPARE(text(tab, "DaysStreak"), QStringLiteral("Серия: 3 дня подряд"));
    QCOMPARE(text(tab, "DaysLongestStreak"), QStringLiteral("Самая длинная серия: 3 дня"));
    // A goal of 0 means none is set. The label is worded anew from the result already held, with
    // no second setResult.
    tab.setGoal(0);
    QCOMPARE(text(tab, "DaysToday"), QStringLiteral("Сегодня: 7 мин (цель не задана)"));
}

void DaysTabTest::everyDayOfTheYearInItsShade()
{
    DaysTab tab;
    tab.setResult(knownDays(), 15);
    tab.show();
    DaysCalendar& calendar = *tab.calendar();
    QCOMPARE(calendar.grid().days.size(), std::size_t(GridDays));
    QCOMPARE(calendar.grid().days.back().day, Today);
    // Every square inside the widget, a week a column.
    for (const GridDay& day : calendar.grid().days)
        QVERIFY(calendar.rect().contains(calendar.cellRect(day)));
    // The same weekday a week apart gives the distance between columns; the day before, in the
    // same column, gives the distance between rows. Both must be equal, and wider than a square so
    // that a gap is left.
    const int weekStep
        = calendar.cellRect(cellOf(calendar, Today)).x() - calendar.cellRect(cellOf(calendar, Today - 7)).x();
    const int dayStep
        = calendar.cellRect(cellOf(calendar, Today)).y() - calendar.cellRect(cellOf(calendar, Today - 1)).y();
    QCOMPARE(weekStep, dayStep);
    QVERIFY(weekStep > calendar.cellRect(cellOf(calendar, Today)).width());
    // Today - 3 has no entry and Today - 364 is the first day of the grid, so both show the empty
    // shade.
    const struct {
        std::int64_t day;
        int shade;
    } painted[] = {{Today, 2}, {Today - 1, 3}, {Today - 2, 4}, {Today - 3, 0}, {Today - 10, 1}, {Today - 364, 0}};
    for (const auto& p : painted)
        QCOMPARE(paintedAt(calendar, p.day), DaysCalendar::shadeColour(p.shade));
    // A narrower tab takes smaller squares, the whole year still in view.
    tab.resize(560, tab.height());
    // The calendar follows its tab only once the layout has run, so its squares are measured after
    // waiting for the new width.
    QTRY_VERIFY(calendar.width() <= 560);
    for (const GridDay& day : calendar.grid().days)
        QVERIFY(calendar.rect().contains(calendar.cellRect(day)));
    QCOMPARE(paintedAt(calendar, Today), DaysCalendar::shadeColour(2));
    // Were two neighbouring shades alike, the painted squares compared above could pass with the
    // wrong shade.
    for (int shade = 1; shade < GridShades; ++shade)
        QVERIFY(DaysCalendar::shadeColour(shade) != DaysCalendar::shadeColour(shade - 1));
}

void DaysTabTest::tooltipAndArrowKeysTellTheDay()
{
    DaysTab tab;
    tab.setResult(knownDays(), 15);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    DaysCalendar& calendar = *tab.calendar();
    // The help event is sent straight to the calendar, with no mouse moved, so it must carry the
    // point both in the widget and on the screen.
    const QPoint centre = calendar.cellRect(cellOf(calendar, Today - 1)).center();
    QHelpEvent help(QEvent::ToolTip, centre, calendar.mapToGlobal(centre));
    QApplication::sendEvent(&calendar, &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("15 декабря 2026: 20 мин, испытаний: 10"));
    QToolTip::hideText();

    // The newest day is chosen first; up is the day before, left a week before.
    calendar.setFocus();
    QCOMPARE(calendar.accessibleDescription(), QStringLiteral("16 декабря 2026: 7 мин, испытаний: 3"));
    QTest::keyClick(&calendar, Qt::Key_Up);
    QCOMPARE(text(tab, "DaysChosenDay"), QStringLiteral("15 декабря 2026: 20 мин, испытаний: 10"));
    QTest::keyClick(&calendar, Qt::Key_Left);
    // A week before 15 December, the day reached by Up, is the 8th, which has no entry.
    QCOMPARE(calendar.accessibleDescription(), QStringLiteral("8 декабря 2026: не занимались"));
    QTest::keyClick(&calendar, Qt::Key_Home);
    // 17 December 2025 is Today - 364, the first square of the year shown.
    QCOMPARE(calendar.accessibleDescription(), QStringLiteral("17 декабря 2025: не занимались"));
    QTest::keyClick(&calendar, Qt::Key_Left);  // stays on the first day
    QCOMPARE(calendar.currentIndex(), 0);
}

// The same 7:59 is over half of 15 minutes but more than the whole of 5, so a new goal alone must
// repaint the square one shade up.
void DaysTabTest::theGoalChangesTheShades()
{
    DaysTab tab;
    tab.setResult(knownDays(), 15);
    tab.show();
    QCOMPARE(paintedAt(*tab.calendar(), Today), DaysCalendar::shadeColour(2));
    tab.setGoal(5);  // 7 minutes reach it
    QCOMPARE(paintedAt(*tab.calendar(), Today), DaysCalendar::shadeColour(3));
    QVERIFY(text(tab, "DaysLegend").contains(QStringLiteral("Цель 5 мин")));
}

// Russian picks the word by the last digit: 1 takes день, 2 to 4 дня, the rest дней. Numbers
// ending in 11 to 14 always take дней, so 111 differs from 101 and 12 from 22.
void DaysTabTest::plurals_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("text");
    const std::pair<int, const char*> rows[]
        = {{0, "0 дней"},   {1, "1 день"},   {2, "2 дня"},    {4, "4 дня"},   {5, "5 дней"},     {11, "11 дней"},
           {12, "12 дней"}, {14, "14 дней"}, {21, "21 день"}, {22, "22 дня"}, {111, "111 дней"}, {101, "101 день"}};
    for (const auto& [days, text] : rows)
        QTest::addRow("%d", days) << days << QString::fromUtf8(text);
}

void DaysTabTest::plurals()
{
    QFETCH(int, days);
    QFETCH(QString, text);
    QCOMPARE(daysCount(days), text);
}

void DaysTabTest::historyWindowCountsTodayFromTheFile()
{
    // Declared before the history, so that the folder is removed only after the history using it
    // is gone.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    WindowedHistory history(dir.path());
    // 61 seconds here and 61 in the next trial make 122, shown as 2 whole minutes. The trial
    // recorded later adds 61 more, 183 in all, shown as 3.
    history.record(trialNow({30'000, 31'000}));
    history.record(trialNow({40'000, 20'000, 1'000}));  // two minutes and two seconds in all
    history.openWindow(nullptr);
    HistoryWindow* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<HistoryWindow*>(w))
            window = found;
    QVERIFY(window);
    window->dailyGoal = [] { return 15; };
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("HistoryTabs"));
    tabs->setCurrentWidget(window->daysTab());
    // Counted once the trials are in the file.
    QTRY_COMPARE_WITH_TIMEOUT(text(*window->daysTab(), "DaysToday"), QStringLiteral("Сегодня: 2 / 15 мин"), 10000);
    QCOMPARE(text(*window->daysTab(), "DaysStreak"), QStringLiteral("Серия: 1 день подряд"));

    // A trial kept while the tab is shown counts at once.
    history.record(trialNow({60'000, 1'000}));
    QTRY_COMPARE_WITH_TIMEOUT(text(*window->daysTab(), "DaysToday"), QStringLiteral("Сегодня: 3 / 15 мин"), 10000);
    window->close();
}

QTEST_MAIN(DaysTabTest)
#include "tst_days_tab.moc"
