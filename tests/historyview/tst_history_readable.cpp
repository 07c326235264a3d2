// The history window read at the size it opens: every column of the list
// and of the pairs in view and none narrower than its heading, a splitter
// that can be seen, rhythm labels that are never cut to "…" and seconds in
// round steps, one period for the keyboard and the pairs that says when its
// figures are being counted, one number of decimals down a column, counts
// grouped as the locale groups them, the refused keystrokes of each trial,
// and each drawn key with its own figures or those of its shifted character.
//
// The offscreen screen is made large enough for the window's own size.
#include "windowed_history.h"
#include "history_window.h"
#include "pairs_model.h"
#include "keyboard_tab.h"
#include "pairs_tab.h"
#include "rhythm_chart.h"
#include "trial_store.h"
#include "trials_model.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <cmath>

using namespace tastoro;

namespace {

const char32_t Letters[] = U"йцукенгшщзхфывапролджэячсмитьбю";

// A line of `length` Russian letters, typed at about 200 ms a key with every
// third interval slow; one refusal when `refused`.
TrialRecord trialOf(const QDateTime& finished, int length, int seed, bool refused = false)
{
    TrialRecord r;
    r.finishedUtc = finished.toUTC().toString(Qt::ISODateWithMs).toStdString();
    for (int k = 0; k < length; ++k)
        r.line.push_back(Letters[(k * 7 + seed) % 31]);
    KeystrokeJournal j;
    for (int k = 0; k < length; ++k) {
        if (k > 0)
            r.intervalsMs.push_back(150 + (k % 3 == 0 ? 260 : 0) + (k * 13 + seed) % 40);
        j.keys.push_back({TimeSource::Clock, 80, false});
    }
    if (refused)
        j.refusals = {{1, r.line[1], U'x', 40}};
    r.journal = j;
    return r;
}

// Whether every column of `table` shows without scrolling, none narrower
// than the longest line of its heading.
bool columnsReadable(QTableView* table, QString& why)
{
    QHeaderView* header = table->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int column = 0; column < header->count(); ++column) {
        const QStringList lines = table->model()->headerData(column, Qt::Horizontal).toString().split(u'\n');
        int text = 0;
        for (const QString& line : lines)
            text = std::max(text, metrics.horizontalAdvance(line));
        const int right = header->sectionViewportPosition(column) + header->sectionSize(column);
        if (header->sectionSize(column) < text || right > table->viewport()->width()) {
            why = QStringLiteral("%1: %2 px at %3 for a heading of %4 px, view %5 px")
                      .arg(lines.join(u' '))
                      .arg(header->sectionSize(column))
                      .arg(header->sectionViewportPosition(column))
                      .arg(text)
                      .arg(table->viewport()->width());
            return false;
        }
    }
    return true;
}

}  // namespace

class HistoryReadableTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensWithEveryColumnInView();
    void rhythmLabelsAreNeverCut_data();
    void rhythmLabelsAreNeverCut();
    void secondsStepRoundly_data();
    void secondsStepRoundly();
    void periodSaysWhileFiguresAreCounted();
    void columnsKeepOneNumberOfDecimals();
    void refusedKeystrokesShowAndSort();
    void keysShowTheirOwnOrTheirShiftedFigures();

private:
    HistoryWindow* open();

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<WindowedHistory> history_;
};

void HistoryReadableTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    TrialStore store(dir_->path());
    for (int i = 0; i < 30; ++i)
        QVERIFY(store.save(trialOf(now.addDays(-1).addSecs(i * 60), i % 2 ? 43 : 60, i, i % 5 == 0)));
}

void HistoryReadableTest::cleanup()
{
    history_.reset();
    dir_.reset();
}

HistoryWindow* HistoryReadableTest::open()
{
    history_ = std::make_unique<WindowedHistory>(dir_->path());
    HistoryWindow* window = history_->showWindow();
    if (!QTest::qWaitForWindowExposed(window)
        || !QTest::qWaitFor([window] { return !window->busy() && window->model()->rowCount() == 30; }))
        return nullptr;
    return window;
}

void HistoryReadableTest::opensWithEveryColumnInView()
{
    HistoryWindow* window = open();
    QVERIFY(window);
    QCOMPARE(window->size(), HistoryWindow::preferredSize);
    auto* list = window->findChild<QTableView*>(QStringLiteral("TrialsTable"));
    QString why;
    QTRY_VERIFY2(columnsReadable(list, why), qPrintable(why));

    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("HistoryTabs"));
    tabs->setCurrentWidget(window->pairsTab());
    QTRY_VERIFY(!window->keyStatsPending());
    QTRY_VERIFY(window->pairsTab()->table()->model()->rowCount() > 0);
    QVERIFY2(columnsReadable(window->pairsTab()->table(), why), qPrintable(why));
    QVERIFY2(columnsReadable(list, why), qPrintable(why));

    // The splitter between them is there to be seen and pointed at.
    auto* splitter = window->findChild<QSplitter*>(QStringLiteral("HistorySplitter"));
    QVERIFY(splitter->handleWidth() >= 7);
    QVERIFY(!splitter->handle(1)->toolTip().isEmpty());
}

void HistoryReadableTest::rhythmLabelsAreNeverCut_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("mostBarsPerLabel");
    QTest::newRow("a short line: every bar") << 12 << 1;
    QTest::newRow("43 characters") << 43 << 4;
    QTest::newRow("120 characters") << 120 << 10;
    QTest::newRow("more than the chart shows") << 400 << 24;
}

void HistoryReadableTest::rhythmLabelsAreNeverCut()
{
    QFETCH(int, length);
    QFETCH(int, mostBarsPerLabel);
    HistoryWindow* window = open();
    QVERIFY(window);
    window->showRhythm(trialOf(QDateTime::currentDateTimeUtc(), length, 3));
    auto* chart = window->findChild<RhythmChart*>(QStringLiteral("RhythmChart"));
    const int bars = std::min(length - 1, RhythmChart::maxBars);
    QCOMPARE(chart->barCount(), bars);
    QTRY_VERIFY(chart->chart()->plotArea().width() > 100);
    QApplication::processEvents();

    auto* axis = qobject_cast<QCategoryAxis*>(chart->chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(axis);
    const int step = chart->labelStep();
    QVERIFY2(step <= mostBarsPerLabel, qPrintable(QString::number(step)));
    QCOMPARE(axis->count(), (bars + step - 1) / step);
    // Each label sits under its own bar and says its character.
    const QStringList labels = axis->categoriesLabels();
    for (int i = 0; i < labels.size(); ++i) {
        QCOMPARE(axis->endValue(labels[i]), double(i * step));
        QCOMPARE(labels[i].toUcs4().value(0), uint(trialOf({}, length, 3).line[std::size_t(i * step)]));
    }
    QVERIFY(chart->accessibleDescription().contains(QStringLiteral("подписи под столбцами: ")));
    // Nothing the chart writes, its title included, is cut short.
    int texts = 0;
    for (QGraphicsItem* item : chart->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible()) {
            ++texts;
            QVERIFY2(!text->toPlainText().contains(QChar(0x2026)), qPrintable(text->toPlainText()));
        }
    QVERIFY(texts >= labels.size());
}

void HistoryReadableTest::secondsStepRoundly_data()
{
    QTest::addColumn<double>("highest");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("intervals");
    QTest::addColumn<int>("decimals");
    QTest::newRow("0.45 s: tenths, not 0.11") << 0.45 << 0.1 << 5 << 1;
    QTest::newRow("0.41 s") << 0.41 << 0.1 << 5 << 1;
    QTest::newRow("just over a step") << 0.201 << 0.05 << 5 << 2;
    QTest::newRow("1.7 s") << 1.7 << 0.5 << 4 << 1;
    QTest::newRow("3 s exactly") << 3.0 << 1.0 << 3 << 0;
    QTest::newRow("19 ms") << 0.0189 << 0.005 << 4 << 3;
    QTest::newRow("nothing") << 0.0 << 0.0002 << 5 << 4;
}

void HistoryReadableTest::secondsStepRoundly()
{
    QFETCH(double, highest);
    QFETCH(double, step);
    QFETCH(int, intervals);
    QFETCH(int, decimals);
    const RhythmChart::RoundTicks ticks = RhythmChart::roundTicks(highest);
    QVERIFY(std::abs(ticks.step - step) < 1e-12);
    QCOMPARE(ticks.intervals, intervals);
    QCOMPARE(ticks.decimals, decimals);
    QVERIFY(ticks.top >= highest);
}

void HistoryReadableTest::periodSaysWhileFiguresAreCounted()
{
    HistoryWindow* window = open();
    QVERIFY(window);
    const QList<QComboBox*> periods = window->findChildren<QComboBox*>(QStringLiteral("HistoryPeriod"));
    QCOMPARE(periods.size(), 1);
    QComboBox* period = periods[0];
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("HistoryTabs"));
    // It chooses the trials of the keyboard and the pairs, and nothing else.
    QVERIFY(!period->isEnabled());
    tabs->setCurrentWidget(window->keyboardTab());
    QVERIFY(period->isEnabled());
    tabs->setCurrentWidget(window->pairsTab());
    QTRY_VERIFY(!window->keyStatsPending());
    QTRY_VERIFY(!window->countingShown());
    QTableView* pairs = window->pairsTab()->table();
    const QColor shown = pairs->palette().color(QPalette::Active, QPalette::Text);

    period->setCurrentIndex(HistoryWindow::All);
    auto* counting = window->findChild<QLabel*>(QStringLiteral("KeyStatsCounting"));
    QVERIFY(window->countingShown());
    QVERIFY(counting->isVisible());
    QCOMPARE(counting->text(), QStringLiteral("Считается…"));
    // The figures of the trials chosen before are greyed meanwhile.
    QCOMPARE(pairs->palette().color(QPalette::Active, QPalette::Text),
             pairs->palette().color(QPalette::Disabled, QPalette::Text));
    QTRY_VERIFY(!window->countingShown());
    QVERIFY(!counting->isVisible());
    QCOMPARE(pairs->palette().color(QPalette::Active, QPalette::Text), shown);
    const QString trials = window->findChild<QLabel*>(QStringLiteral("PairsSummary"))->text();
    QVERIFY2(trials.startsWith(QStringLiteral("Испытаний: 30;")), qPrintable(trials));
}

void HistoryReadableTest::columnsKeepOneNumberOfDecimals()
{
    TrialsModel model;
    std::vector<TrialSummary> rows(3);
    const double means[] = {0.02, 0.0189, 0.2};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].id = qint64(i) + 1;
        rows[i].finished = QDateTime::currentDateTimeUtc().addSecs(qint64(i));
        rows[i].length = i == 0 ? 1200 : 5;
        rows[i].meanIntervalS = means[i];
        rows[i].meanDeviationS = means[i] / 4;
    }
    model.setTrials(rows);
    for (int column : {int(TrialsModel::MeanInterval), int(TrialsModel::MeanDeviation)}) {
        QSet<qsizetype> decimals;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QString text = model.index(row, column).data().toString();
            decimals.insert(text.size() - text.indexOf(QLocale().decimalPoint()) - 1);
        }
        QCOMPARE(decimals.size(), 1);
    }
    // A count as every count of the window: grouped as the locale groups.
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.trialAt(row).length == 1200)
            QCOMPARE(model.index(row, TrialsModel::Length).data().toString(), QLocale().toString(1200));
}

void HistoryReadableTest::refusedKeystrokesShowAndSort()
{
    TrialsModel table;
    QCOMPARE(table.headerData(TrialsModel::Refused, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Ошибки"));
    std::vector<TrialSummary> rows(3);
    const std::optional<std::int64_t> refused[] = {3, std::nullopt, 0};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].id = qint64(i) + 1;
        rows[i].finished = QDateTime::currentDateTimeUtc().addSecs(qint64(i));
        rows[i].refused = refused[i];
    }
    table.setTrials(rows);
    table.sort(TrialsModel::Refused, Qt::AscendingOrder);
    QStringList shown;
    for (int row = 0; row < table.rowCount(); ++row)
        shown << table.index(row, TrialsModel::Refused).data().toString();
    // Unknown (a trial kept before the journal) is empty, after every count.
    QCOMPARE(shown, (QStringList{QStringLiteral("0"), QStringLiteral("3"), QString()}));
}

void HistoryReadableTest::keysShowTheirOwnOrTheirShiftedFigures()
{
    auto result = std::make_shared<KeyStatsResult>();
    auto key = [](char32_t c, std::int64_t typed) {
        KeyFigures k;
        k.character = c;
        k.timing.typed = typed;
        return k;
    };
    // Capitals on their letters' keys: "a" has figures of its own, "b" only
    // as "B"; the Cyrillic "ё" is outnumbered, so the layout is QWERTY.
    result->stats.keys = {key(U'A', 40), key(U'B', 7), key(U'a', 5), key(U'ё', 30)};
    KeyboardTab tab;
    tab.setResult(result);
    QCOMPARE(tab.layout(), KeyboardLayout::English);
    auto described = [&tab](char32_t c) {
        for (KeyCap* k : tab.keys())
            if (k->key() == c)
                return k->accessibleDescription();
        return QString();
    };
    QVERIFY2(described(U'a').startsWith(QStringLiteral("«a»: набрано 5 раз")), qPrintable(described(U'a')));
    QVERIFY2(described(U'b').startsWith(QStringLiteral("«B»: набрано 7 раз")), qPrintable(described(U'b')));
    QVERIFY(described(U'c').contains(QStringLiteral("не набиралась")));

    // More Cyrillic than Latin: ЙЦУКЕН, where "ё" has its key.
    result = std::make_shared<KeyStatsResult>(*result);
    result->stats.keys.push_back(key(U'Ж', 60));
    tab.setResult(result);
    QCOMPARE(tab.layout(), KeyboardLayout::Russian);
    QVERIFY2(described(U'ё').startsWith(QStringLiteral("«ё»: набрано 30 раз")), qPrintable(described(U'ё')));
}

int main(int argc, char** argv)
{
    // A screen with room for the window's own size.
    QTemporaryDir screens;
    const QString config = screens.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1600, "height": 1000,)"
               R"( "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    QApplication app(argc, argv);
    HistoryReadableTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_history_readable.moc"
