// The trial store on a temporary data folder: round trips, every fault it
// must survive without losing a trial, two programs on one file, and the
// migration of an older file.
#include "csv_export.h"
#include "replay.h"
#include "schema.h"
#include "store_test_support.h"
#include "trial_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

// Builds the same trial on each call with the same length, so a test can compare a loaded line
// with a freshly built one. A length of n gives n - 1 intervals, since the first letter has
// nothing before it.
TrialRecord longTrial(int length)
{
    std::u32string line;
    std::vector<std::int64_t> intervals;
    // Intervals stay within 80 to 479 ms: i = 1 gives 80 + 7919 % 400 = 399, and i = 2 gives 80 +
    // 15838 % 400 = 318. The product is an int, so lengths beyond about 271,000 would overflow it.
    for (int i = 0; i < length; ++i) {
        // The 32 letters run from а to я in code order, without ё. Each takes two bytes in UTF-8,
        // which the tests that depend on file size count on.
        line += static_cast<char32_t>(U'а' + i % 32);
        if (i > 0)
            intervals.push_back(80 + (i * 7919) % 400);
    }
    return trialOf(line, intervals);
}

// The texts of a trial typed through the engine's own key steps.
TrialResults typed(const std::u32string& line, const std::vector<std::int64_t>& intervals, const char* separator,
                   TypingTrial& trial)
{
    // The order is key down, one press per character, then key up, whose result is dereferenced
    // unchecked. The caller therefore has to pass a line and intervals that bring the trial to an
    // end.
    keyDown(trial, line);
    ClockMs now = 42'000;
    // Intervals of 250 and 375 put the presses at 42000, 42250 and 42625. The first press uses no
    // interval, so `intervals` needs at least one entry fewer than the line has characters.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0)
            now += intervals[i - 1];
        keyPress(trial, line[i], KeyTime{now, std::nullopt});
    }
    return *keyUp(trial, separator);
}

// Every column of each row but the id, as SQLite holds it: text, integer,
// real or NULL.
QStringList rawRows(const QString& path)
{
    // Qt keeps connections in a registry by name, and adding a name already in use replaces that
    // connection. A random suffix keeps this reader apart from the stores' own connections.
    const QString name = QStringLiteral("raw-%1").arg(QRandomGenerator::global()->generate());
    QStringList rows;
    {
        // The inner scope destroys the query and the database handle before removeDatabase() runs.
        // Qt warns that a connection is still in use when a handle outlives that call.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // A file that cannot be opened, or that has no such table, gives an empty list instead of
        // an error, so callers compare the rows or their number.
        if (db.open()) {
            QSqlQuery query(QStringLiteral(
                                "SELECT finished_utc, line, intervals_ms, ended_by, length, speed_cpm,"
                                " mean_interval_s, mean_deviation_s, arrhythmia_pct FROM trials ORDER BY id"),
                            db);
            while (query.next()) {
                QStringList cells;
                // The nine cells follow the SELECT list, so a column added there has to be counted
                // here too. NULL is spelled out because toString() would turn it into an empty
                // string, the same as an empty text.
                for (int i = 0; i < 9; ++i) {
                    const QVariant v = query.value(i);
                    cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
                }
                rows << cells.join(QLatin1Char('|'));
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// Counts through a connection of its own, so the result does not depend on what a store believes
// it wrote. The count stays -1 when the file cannot be opened or queried, which keeps failure
// apart from an empty table.
int rowCount(const QString& path)
{
    const QString name = QStringLiteral("count-%1").arg(QRandomGenerator::global()->generate());
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT count(*) FROM trials"), db);
            if (query.next())
                count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

// Gives an empty array when the file cannot be opened. The deletion tests use this to append a
// "-wal" file that may not exist, and then check that the whole is not empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in `_data` supplies the rows for the
// slot it is named after. Tests that touch files create their own QTemporaryDir, so no state
// passes from one to the next and their order does not matter.
class TrialStoreTest : public QObject {
    Q_OBJECT
private slots:
    void roundTripGivesTheSameTrialAndTexts_data();
    void roundTripGivesTheSameTrialAndTexts();
    void typedTrialIsWrittenAsTheRowItAlwaysWas_data();
    void typedTrialIsWrittenAsTheRowItAlwaysWas();
    void nothingIsOpenedBeforeTheFirstUse();
    void summariesAreNewestFirstWithFigures();
    void folderThatCannotBeWrittenKeepsTheTrialWaiting();
    void fullDiskKeepsTheTrialWaiting();
    void fileThatIsNotADatabaseIsMovedAside_data();
    void fileThatIsNotADatabaseIsMovedAside();
    void damagedFileIsMovedAside();
    void lockedFileIsRetried();
    void twoConnectionsWriteInTurn();
    void olderFileIsMigrated();
    void newerFileIsLeftAlone();
    void version2FileKeepsItsTrialsAndGainsTheJournal();
    void version3TrialsGoToTheFirstProfileUnchanged();
    void journalThatDoesNotFitItsLineIsIgnored();
    void csvCarriesHoldsAndRefusals();
    void summariesCountRefusedKeystrokes_data();
    void summariesCountRefusedKeystrokes();
    void writtenTrialsComeBackWithTheirIds();
    void deletesSelectedTrialsAndAll();
    void aTrialDeletedOnItsOwnLeavesNoTrace();
};

void TrialStoreTest::roundTripGivesTheSameTrialAndTexts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<qint64>>("intervals");
    QTest::addColumn<QString>("separator");
    QTest::newRow("xyz") << "xyz" << QList<qint64>{250, 375} << ".";
    QTest::newRow("xyz with a comma") << "xyz" << QList<qint64>{250, 375} << ",";
    // The emoji is two UTF-16 units but one code point, so the line has seven characters and needs
    // six intervals. Counting QChars would give eight.
    QTest::newRow("Cyrillic and beyond the BMP")
        << QString::fromUtf8("ёж 😀\",=") << QList<qint64>{1, 999, 120, 7, 5, 33} << ",";
    QTest::newRow("total time zero") << "abc" << QList<qint64>{0, 0} << ".";
    // Here 22 letters span 1 ms in total. The mean of 1/21 ms is about 0.00005 s and is kept as
    // zero, although the total time is not zero.
    QTest::newRow("mean interval zero") << "abcdefghijklmnopqrstuv"
                                        << QList<qint64>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
                                        << ".";
    QTest::newRow("a day-long interval") << "ab" << QList<qint64>{86'400'000} << ".";
}

void TrialStoreTest::roundTripGivesTheSameTrialAndTexts()
{
    QFETCH(QString, line);
    QFETCH(QList<qint64>, intervals);
    QFETCH(QString, separator);
    // Converting to UCS-4 makes one element per code point, which is the unit that trials count
    // their length and intervals in.
    const QList<uint> ucs = line.toUcs4();
    const std::u32string chars(ucs.begin(), ucs.end());
    const std::vector<std::int64_t> ms(intervals.begin(), intervals.end());
    const std::string sep = separator.toStdString();
    TypingTrial finished;
    const TrialResults shown = typed(chars, ms, sep.c_str(), finished);

    QTemporaryDir dir;
    {
        TrialStore store(dir.path());
        // This trial goes in without figures and the next one with them. Both have to end up with
        // the same figures in the file.
        QVERIFY(store.save(trialOf(chars, ms)));
        // As the window saves it: with the figures of the trial just typed.
        TrialRecord withFigures = trialOf(chars, ms, "2026-12-16T06:19:00.000Z");
        withFigures.figures = shown.record.figures;
        // The second trial finished at 06:19, before the default time of 06:20, so although saved
        // last it is listed second. Below, rows[0] is thus the trial saved without figures.
        QVERIFY(store.save(withFigures));
    }
    // The first store has gone out of scope by now, so what is read here comes from the file and
    // not from anything held in memory.
    TrialStore reopened(dir.path());
    const std::vector<TrialSummary> rows = reopened.summaries();
    QCOMPARE(rows.size(), 2u);
    // A figure that could not be computed is read back as NaN, and NaN does not equal itself. Two
    // such figures count as the same here.
    auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    QVERIFY(same(rows[0].speedCpm, rows[1].speedCpm));
    QVERIFY(same(rows[0].meanIntervalS, rows[1].meanIntervalS));
    QVERIFY(same(rows[0].meanDeviationS, rows[1].meanDeviationS));
    QVERIFY(same(rows[0].arrhythmiaPct, rows[1].arrhythmiaPct));
    QCOMPARE(rows[0].length, rows[1].length);
    QCOMPARE(rows[0].end, rows[1].end);
    const std::optional<TrialRecord> back = reopened.load(rows[0].id);
    QVERIFY(back);
    QCOMPARE(back->line, chars);
    QCOMPARE(back->intervalsMs, ms);
    QCOMPARE(back->finishedUtc, std::string("2026-12-16T06:20:00.125Z"));
    // Speed has to be tested first, because a zero total time leaves arrhythmia without a value as
    // well. For "abc" with intervals 0 and 0 the speed text is empty, so the expected end is
    // TotalTimeZero.
    const TrialEnd end = shown.speed.empty()        ? TrialEnd::TotalTimeZero
                         : shown.arrhythmia.empty() ? TrialEnd::MeanIntervalZero
                                                    : TrialEnd::Figures;
    QCOMPARE(back->end, end);
    QCOMPARE(rows[0].end, end);

    TypingTrial trial;
    // Only the loaded line and intervals go into the replay, together with the separator. Matching
    // texts show that these two columns are enough to rebuild the whole result.
    const std::optional<TrialResults> again = replayTrial(trial, back->line, back->intervalsMs, sep);
    QVERIFY(again);
    QCOMPARE(again->speed, shown.speed);
    QCOMPARE(again->length, shown.length);
    QCOMPARE(again->totalTime, shown.totalTime);
    QCOMPARE(again->meanInterval, shown.meanInterval);
    QCOMPARE(again->meanDeviation, shown.meanDeviation);
    QCOMPARE(again->arrhythmia, shown.arrhythmia);
    QCOMPARE(again->table, shown.table);
    QCOMPARE(again->failureMessage, shown.failureMessage);
}

void TrialStoreTest::typedTrialIsWrittenAsTheRowItAlwaysWas_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<qint64>>("intervals");
    QTest::addColumn<QString>("row");
    // Cells stand in the column order of rawRows(). Three characters in 625 ms give 3 * 60000 /
    // 625 = 288 per minute, the mean is 0.3125 s, both intervals lie 0.0625 s from it, and 0.0625
    // / 0.3125 is 20 %.
    QTest::newRow("figures") << "xyz" << QList<qint64>{250, 375}
                             << "2026-12-16T06:20:00.125Z|xyz|250 375|0|3|288|0.3125|0.0625|20";
    // With no time elapsed, speed, mean interval and arrhythmia are NULL, while the deviation is
    // stored as 0.
    QTest::newRow("total time zero") << "abc" << QList<qint64>{0, 0}
                                     << "2026-12-16T06:20:00.125Z|abc|0 0|1|3|NULL|NULL|0|NULL";
    // Speed still exists here, 22 * 60000 / 1 = 1320000. The mean is stored as 0, so arrhythmia,
    // which divides by it, is NULL.
    QTest::newRow("mean interval zero") << "abcdefghijklmnopqrstuv"
                                        << QList<qint64>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
                                        << "2026-12-16T06:20:00.125Z|abcdefghijklmnopqrstuv|1 0 0 0 0 0 0 0 0 0 0 0 0 "
                                           "0 0 0 0 0 0 0 0|2|22|1320000|0|0|NULL";
}

// The window hands over the figures the engine has just computed; a trial
// without them is replayed. Both give the row the file has always held.
void TrialStoreTest::typedTrialIsWrittenAsTheRowItAlwaysWas()
{
    QFETCH(QString, line);
    QFETCH(QList<qint64>, intervals);
    QFETCH(QString, row);
    const QList<uint> ucs = line.toUcs4();
    const std::u32string chars(ucs.begin(), ucs.end());
    const std::vector<std::int64_t> ms(intervals.begin(), intervals.end());
    TypingTrial finished;
    const TrialResults shown = typed(chars, ms, ".", finished);

    QTemporaryDir dir;
    TrialStore store(dir.path());
    TrialRecord asTyped = trialOf(chars, ms);
    asTyped.figures = shown.record.figures;
    asTyped.end = shown.record.end;
    QVERIFY(store.save(asTyped));
    QVERIFY(store.save(trialOf(chars, ms)));
    // Both rows are compared with one expected string, so a difference between handed-over and
    // replayed figures shows up, as does a change in the stored form of either.
    QCOMPARE(rawRows(store.path()), (QStringList{row, row}));
}

void TrialStoreTest::nothingIsOpenedBeforeTheFirstUse()
{
    QTemporaryDir dir;
    // The folder does not exist yet, so its appearance marks the moment the store first touches
    // the disk. Neither construction nor enqueue() may create it; retry() does.
    const QString folder = dir.filePath(QStringLiteral("tastoro"));
    {
        TrialStore store(folder);
        QVERIFY(!QFile::exists(folder));
        store.enqueue(trialOf(U"ab", {100}));
        QVERIFY(!QFile::exists(folder));
        QVERIFY(store.retry());
    }
    // Counted once the store is closed. A result of -1 would mean that there is no readable table
    // at all.
    QCOMPARE(rowCount(QDir(folder).filePath(TrialStore::fileName())), 1);
}

void TrialStoreTest::summariesAreNewestFirstWithFigures()
{
    QTemporaryDir dir;
    TrialStore store(dir.path());
    // The trials are saved with days 14, 16 and 15, so neither ascending nor descending ids would
    // give the expected order. Only sorting by finish time does.
    QVERIFY(store.save(trialOf(U"xyz", {250, 375}, "2026-12-14T10:00:00.000Z")));
    QVERIFY(store.save(trialOf(U"abc", {0, 0}, "2026-12-16T10:00:00.000Z")));
    QVERIFY(store.save(trialOf(U"abcd", {100, 200, 300}, "2026-12-15T10:00:00.000Z")));
    const std::vector<TrialSummary> rows = store.summaries();
    QCOMPARE(rows.size(), 3u);
    QCOMPARE(rows[0].lineStart, QStringLiteral("abc"));
    QCOMPARE(rows[1].lineStart, QStringLiteral("abcd"));
    QCOMPARE(rows[2].lineStart, QStringLiteral("xyz"));
    QCOMPARE(rows[2].finished, QDateTime(QDate(2026, 12, 14), QTime(10, 0), Qt::UTC));
    QCOMPARE(rows[2].length, 3);
    QCOMPARE(rows[2].speedCpm, 288.0);
    QCOMPARE(rows[2].meanIntervalS, 0.3125);
    QCOMPARE(rows[2].meanDeviationS, 0.0625);
    QCOMPARE(rows[2].arrhythmiaPct, 20.0);
    // "abc" has a total time of zero, so its speed and arrhythmia are NULL in the file and NaN in
    // the summary.
    QVERIFY(std::isnan(rows[0].speedCpm));
    QVERIFY(std::isnan(rows[0].arrhythmiaPct));
    QCOMPARE(rows[0].end, TrialEnd::TotalTimeZero);
}

void TrialStoreTest::folderThatCannotBeWrittenKeepsTheTrialWaiting()
{
    // A file where the folder should be: refused even to root.
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("share"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The path runs through a plain file, so the directory cannot be created whatever the
    // permissions are.
    const QString folder = blocker + QStringLiteral("/tastoro");

    TrialStore store(folder);
    QVERIFY(!store.save(trialOf(U"xyz", {250, 375})));
    QCOMPARE(store.status().problem, StoreProblem::FolderNotWritable);
    QCOMPARE(store.status().detail, folder);
    // A second failure must join the queue and not replace the first trial, hence two waiting.
    QVERIFY(!store.save(trialOf(U"abc", {100, 100})));
    QCOMPARE(store.waiting(), 2u);

    // With the blocker gone, the same store object recovers: retry() creates the folder, writes
    // both trials and clears the reported problem.
    QVERIFY(QFile::remove(blocker));
    QVERIFY(store.retry());
    QCOMPARE(store.waiting(), 0u);
    QCOMPARE(store.status().problem, StoreProblem::None);
    QCOMPARE(store.summaries().size(), 2u);
}

void TrialStoreTest::fullDiskKeepsTheTrialWaiting()
{
    QTemporaryDir dir;
    TrialStore::Options options;
    // A file that cannot grow past a few pages stands for a full disk.
    options.afterOpen = [](QSqlDatabase& db) { QSqlQuery(QStringLiteral("PRAGMA max_page_count = 8"), db); };
    TrialStore store(dir.path(), options);
    QVERIFY(store.save(trialOf(U"xyz", {250, 375})));
    // The line alone takes 20,000 * 2 = 40,000 bytes, more than eight pages of 4096 bytes (32,768)
    // can hold, so this insert cannot fit while the small trial before it does.
    QVERIFY(!store.save(longTrial(20'000)));
    QCOMPARE(store.status().problem, StoreProblem::DiskFull);
    QCOMPARE(store.waiting(), 1u);
    QCOMPARE(store.summaries().size(), 1u);  // the failed transaction left nothing behind

    // The page limit belongs to a connection and is not stored in the file, so it has to be raised
    // on the store's own connection.
    QSqlQuery(QStringLiteral("PRAGMA max_page_count = 1000000"), store.database());
    QVERIFY(store.retry());
    const std::vector<TrialSummary> rows = store.summaries();
    QCOMPARE(rows.size(), 2u);
    // Both trials carry the same default finish time. Taking rows[0] as the long one relies on
    // ties being listed with the later written trial first.
    QCOMPARE(store.load(rows[0].id)->line, longTrial(20'000).line);
}

void TrialStoreTest::fileThatIsNotADatabaseIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text") << QByteArray("these are my notes, not a database\n").repeated(200);
    QTest::newRow("zeros") << QByteArray(8192, '\0');
    // The explicit size of 16 keeps the closing NUL, which is part of SQLite's signature. The
    // signature is right, but a full header is 100 bytes long.
    QTest::newRow("a truncated header") << QByteArray("SQLite format 3\0", 16);
}

void TrialStoreTest::fileThatIsNotADatabaseIsMovedAside()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(TrialStore::fileName());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    TrialStore store(dir.path());
    // One call has to do everything: find that the file is unusable, move it aside, start a new
    // one and write the trial.
    QVERIFY(store.save(trialOf(U"xyz", {250, 375})));
    QCOMPARE(store.summaries().size(), 1u);
    QVERIFY(!store.movedAside().isEmpty());
    // The moved file must keep its bytes exactly, since it may be something of the user's that
    // merely had this name.
    QCOMPARE(readAll(store.movedAside()), content);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("damaged")).size(), 1);
}

void TrialStoreTest::damagedFileIsMovedAside()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(TrialStore::fileName());
    {
        TrialStore store(dir.path());
        // Each trial takes roughly 3.5 KB, 1200 bytes of letters and the rest intervals, so twenty
        // fill well over the eight pages required below.
        for (int i = 0; i < 20; ++i)
            QVERIFY(store.save(longTrial(600)));
        // Moves all pages from the write-ahead log into the main file and empties the log.
        // Otherwise intact copies in the log could hide the damage done below.
        QSqlQuery(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), store.database());
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.size() > 8 * 4096);
    // The 12,288 bytes written cover offsets 4196 to 16483, that is parts of pages 2 and 5 and the
    // whole of 3 and 4. Page 1 keeps its header and schema, so the file still looks like a
    // database. The size check above ensures that this overwrites pages and does not extend the
    // file.
    file.seek(4096 + 100);  // inside the table's pages, past the file header
    file.write(QByteArray(3 * 4096, '\x5a'));
    file.close();
    const QByteArray damaged = readAll(path);

    TrialStore store(dir.path());
    QVERIFY(store.save(trialOf(U"xyz", {250, 375})));
    QVERIFY(!store.movedAside().isEmpty());
    QCOMPARE(readAll(store.movedAside()), damaged);
    QCOMPARE(store.summaries().size(), 1u);
}

void TrialStoreTest::lockedFileIsRetried()
{
    QTemporaryDir dir;
    TrialStore first(dir.path());
    QVERIFY(first.save(trialOf(U"ab", {100})));
    TrialStore::Options brief;
    // A short wait keeps the test quick, as the lock below is held by this same thread and cannot
    // be released while the second store waits.
    brief.busyTimeoutMs = 50;
    TrialStore second(dir.path(), brief);
    // Reading once makes the second store open the file before the lock is taken, so the failure
    // tested below comes from writing and not from opening.
    QCOMPARE(second.summaries().size(), 1u);

    // The first program holds the write lock longer than the second waits.
    QSqlQuery hold(first.database());
    // BEGIN IMMEDIATE takes the write lock at once, without any change having to be written. It
    // runs on the first store's connection and lasts until the COMMIT.
    QVERIFY(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
    QVERIFY(!second.save(trialOf(U"cd", {200})));
    QCOMPARE(second.status().problem, StoreProblem::Busy);
    QCOMPARE(second.waiting(), 1u);
    QVERIFY(hold.exec(QStringLiteral("COMMIT")));

    QVERIFY(second.retry());
    QCOMPARE(first.summaries().size(), 2u);
    // A busy file is not a damaged one. Moving it aside would take it from under the other
    // program.
    QVERIFY(second.movedAside().isEmpty());
}

// Both stores stay open on one file and alternate single saves. Each must see all 20 trials, its
// own ten and the other's ten, without reopening.
void TrialStoreTest::twoConnectionsWriteInTurn()
{
    QTemporaryDir dir;
    TrialStore a(dir.path());
    TrialStore b(dir.path());
    for (int i = 0; i < 10; ++i) {
        QVERIFY(a.save(trialOf(U"ab", {100 + i})));
        QVERIFY(b.save(trialOf(U"cd", {200 + i})));
    }
    QCOMPARE(a.summaries().size(), 20u);
    QCOMPARE(b.summaries().size(), 20u);
}

void TrialStoreTest::olderFileIsMigrated()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(TrialStore::fileName());
    // The helper returns an empty string on success, so any other text fails the comparison. The
    // inserted row names no figure columns, and the speed of 288 and arrhythmia of 20 expected
    // below have to be worked out from the intervals during migration.
    QCOMPARE(makeEarlierHistory(path, 1,
                                {QStringLiteral("INSERT INTO trials (finished_utc, line, intervals_ms, ended_by)"
                                                " VALUES ('2026-12-01T08:00:00.000Z', 'xyz', '250 375', 0)")}),
             QString());

    TrialStore store(dir.path());
    // The store opens its file on first use, so it is this call and not the constructor that
    // migrates it.
    const std::vector<TrialSummary> rows = store.summaries();
    QCOMPARE(rows.size(), 1u);
    QCOMPARE(rows[0].speedCpm, 288.0);
    QCOMPARE(rows[0].arrhythmiaPct, 20.0);
    QCOMPARE(store.load(rows[0].id)->intervalsMs, (std::vector<std::int64_t>{250, 375}));
    QSqlQuery version(QStringLiteral("PRAGMA user_version"), store.database());
    QVERIFY(version.next());
    QCOMPARE(version.value(0).toInt(), TrialStore::schemaVersion);
    // A migrated file must also accept new trials, not only show the old ones.
    QVERIFY(store.save(trialOf(U"ab", {100})));
    QVERIFY(store.movedAside().isEmpty());
}

namespace {

// A journal that fits the line "abc": one key entry per letter, the last without a hold time.
// Tests using it must save it with a line of three characters, or it is dropped on loading.
KeystrokeJournal journalOfAbc()
{
    KeystrokeJournal j;
    j.keys = {{TimeSource::Clock, 90, false}, {TimeSource::EventStamp, 85, true}, {TimeSource::EventStamp, {}, false}};
    // Positions count from zero, so both refusals belong to index 2, where 'c' was expected and
    // 'x' and then 'v' were typed.
    j.refusals = {{2, U'c', U'x', 340}, {2, U'c', U'v', 360}};
    return j;
}

}  // namespace

void TrialStoreTest::version2FileKeepsItsTrialsAndGainsTheJournal()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(TrialStore::fileName());
    QCOMPARE(makeEarlierHistory(path, 2,
                                {QStringLiteral(
                                    "INSERT INTO trials (finished_utc, line, intervals_ms, ended_by, length, speed_cpm,"
                                    " mean_interval_s, mean_deviation_s, arrhythmia_pct) VALUES"
                                    " ('2026-12-01T08:00:00.000Z', 'xyz', '250 375', 0, 3, 288, 0.3125, 0.0625, 20)")}),
             QString());

    TrialStore store(dir.path());
    TrialRecord typed = trialOf(U"abc", {100, 300}, "2026-12-02T08:00:00.000Z");
    typed.journal = journalOfAbc();
    QVERIFY(store.save(typed));
    // The old trial is dated 1 December and the new one 2 December, so rows[0] is the new trial
    // and rows[1] the old one.
    const std::vector<TrialSummary> rows = store.summaries();
    QCOMPARE(rows.size(), 2u);
    const std::optional<TrialRecord> older = store.load(rows[1].id);
    QVERIFY(older);
    QCOMPARE(older->intervalsMs, (std::vector<std::int64_t>{250, 375}));
    QCOMPARE(rows[1].speedCpm, 288.0);
    // A trial kept before journals has none at all, which differs from a journal with no refusals
    // in it.
    QVERIFY(!older->journal);
    const std::optional<TrialRecord> newer = store.load(rows[0].id);
    QVERIFY(newer && newer->journal);
    QCOMPARE(newer->journal->keys.size(), 3u);
    QCOMPARE(newer->journal->keys[1].holdMs, std::optional<std::int64_t>(85));
    QVERIFY(newer->journal->keys[1].overlapsNext);
    QCOMPARE(newer->journal->keys[1].source, TimeSource::EventStamp);
    QCOMPARE(newer->journal->refusals.size(), 2u);
    QCOMPARE(newer->journal->refusals[1].typed, U'v');
    QSqlQuery version(QStringLiteral("PRAGMA user_version"), store.database());
    QVERIFY(version.next());
    QCOMPARE(version.value(0).toInt(), TrialStore::schemaVersion);
}

// Every trial kept before profiles is the first profile's, with its row as
// it was; what the new columns hold comes back as it was written.
void TrialStoreTest::version3TrialsGoToTheFirstProfileUnchanged()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(TrialStore::fileName());
    // The same literal is used to insert the row and later to compare it, so the expected values
    // cannot drift from those written. Its journal has three entries, matching the three letters
    // of "xyz".
    const QString oldRow = QStringLiteral(
        "'2026-12-01T08:00:00.000Z', 'xyz', '250 375', 0, 3, 288, 0.3125, 0.0625, 20, 'c90 e85+ e', 125");
    QCOMPARE(makeEarlierHistory(path, 3,
                                {QStringLiteral(
                                     "INSERT INTO trials (finished_utc, line, intervals_ms, ended_by, length,"
                                     " speed_cpm, mean_interval_s, mean_deviation_s, arrhythmia_pct,"
                                     " journal, step_ms) VALUES (%1)")
                                     .arg(oldRow)}),
             QString());

    TrialStore store(dir.path());
    TrialRecord typed = trialOf(U"abc", {100, 300}, "2026-12-02T08:00:00.000Z");
    typed.profileId = 1;
    typed.beatMs = 250;
    typed.lineSource = LineSource::Weak;
    QVERIFY(store.save(typed));

    // The eleven old columns are compared as one row value. That works only because none of them
    // is NULL, as a comparison with NULL is never true; for the same reason the new columns are
    // tested with IS NULL.
    QSqlQuery old(store.database());
    QVERIFY(old.exec(QStringLiteral("SELECT count(*) FROM trials WHERE finished_utc = '2026-12-01T08:00:00.000Z'"
                                    " AND (finished_utc, line, intervals_ms, ended_by, length, speed_cpm,"
                                    " mean_interval_s, mean_deviation_s, arrhythmia_pct, journal, step_ms)"
                                    " = (%1) AND profile_id = 1 AND beat_ms IS NULL AND line_source IS NULL")
                         .arg(oldRow)));
    QVERIFY(old.next());
    QCOMPARE(old.value(0).toInt(), 1);
    QSqlQuery profiles(QStringLiteral("SELECT id, name FROM profiles"), store.database());
    QVERIFY(profiles.next());
    QCOMPARE(profiles.value(0).toInt(), 1);
    QCOMPARE(profiles.value(1).toString(), QStringLiteral("основной"));
    // Exactly one profile may exist after migration, so no second one was added by saving the new
    // trial.
    QVERIFY(!profiles.next());

    const std::vector<TrialSummary> rows = store.summaries();
    QCOMPARE(rows.size(), 2u);
    const std::optional<TrialRecord> older = store.load(rows[1].id);
    QVERIFY(older);
    QCOMPARE(older->profileId, 1);
    // The two NULL columns come back in different forms: beat_ms as an empty optional, line_source
    // as an empty string.
    QVERIFY(!older->beatMs);
    QVERIFY(older->lineSource.empty());
    const std::optional<TrialRecord> newer = store.load(rows[0].id);
    QVERIFY(newer);
    QCOMPARE(newer->beatMs, std::optional<int>(250));
    QCOMPARE(newer->lineSource, std::string(LineSource::Weak));
}

// A hand-edited or damaged journal costs that trial its journal, nothing else.
void TrialStoreTest::journalThatDoesNotFitItsLineIsIgnored()
{
    QTemporaryDir dir;
    TrialStore store(dir.path());
    TrialRecord typed = trialOf(U"abc", {100, 300});
    typed.journal = journalOfAbc();
    QVERIFY(store.save(typed));
    // The trial is saved twice so that one copy can be spoilt while the other shows that its
    // neighbour is unaffected.
    QVERIFY(store.save(typed));
    const std::vector<TrialSummary> rows = store.summaries();
    QSqlQuery edit(store.database());
    edit.prepare(QStringLiteral("UPDATE trials SET journal = ? WHERE id = ?"));
    edit.addBindValue(QStringLiteral("c90 e85+"));  // one key short
    edit.addBindValue(rows[0].id);
    QVERIFY(edit.exec());
    const std::optional<TrialRecord> damaged = store.load(rows[0].id);
    QVERIFY(damaged);
    // Two key entries cannot cover three letters, so the journal is dropped whole and not used in
    // part. The line and intervals still load.
    QVERIFY(!damaged->journal);
    QCOMPARE(damaged->intervalsMs, (std::vector<std::int64_t>{100, 300}));
    const std::optional<TrialRecord> sound = store.load(rows[1].id);
    QVERIFY(sound && sound->journal);
}

// The list, one trial's summary and a just-kept trial's summary agree on
// the refused keystrokes, and know none for a trial without a journal.
void TrialStoreTest::summariesCountRefusedKeystrokes_data()
{
    QTest::addColumn<int>("refusals");  // -1: no journal
    QTest::newRow("kept before the journal") << -1;
    QTest::newRow("none refused") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("twelve") << 12;
}

void TrialStoreTest::summariesCountRefusedKeystrokes()
{
    QFETCH(int, refusals);
    // Zero and unknown must stay apart: -1 becomes an empty optional, while 0 becomes an optional
    // holding 0.
    const std::optional<std::int64_t> expected = refusals < 0 ? std::nullopt : std::optional<std::int64_t>(refusals);
    QTemporaryDir dir;
    TrialStore store(dir.path());
    TrialRecord typed = trialOf(U"abc", {100, 300});
    if (refusals >= 0) {
        typed.journal = journalOfAbc();
        // Only the refusals are cleared. The three key entries stay, so the journal still fits
        // "abc" and is not dropped on loading.
        typed.journal->refusals.clear();
        // Refusals alternate between the last two letters: i = 0 is a '@' typed for 'b' at index
        // 1, i = 1 a '@' typed for 'c' at index 2.
        for (int i = 0; i < refusals; ++i)
            typed.journal->refusals.push_back({1 + i % 2, i % 2 ? U'c' : U'b', U'@', 10 * i});
    }
    // The first of three routes to the count, taken from the record before it is saved. The list
    // and the single summary below read it from the file.
    QCOMPARE(summaryOf(typed).refused, expected);
    QVERIFY(store.save(typed));
    const std::vector<TrialSummary> rows = store.summaries();
    QCOMPARE(rows.size(), 1u);
    QCOMPARE(rows[0].refused, expected);
    QCOMPARE(store.summary(rows[0].id)->refused, expected);
}

void TrialStoreTest::csvCarriesHoldsAndRefusals()
{
    TrialRecord typed = trialOf(U"abc", {100, 300});
    typed.journal = journalOfAbc();
    std::string csv = csvHeader();
    appendTrialCsv(csv, typed);
    // Each row describes the gap after its character, so three characters give two rows. The mean
    // is 200 ms and the deviation is mean minus interval: +0.1 s for 100 and -0.1 s for 300. Both
    // refusals fell before 'c', so they count on the row of 'b'. The trial was never saved, hence
    // id 0, and without a beat the last field is empty.
    QCOMPARE(QString::fromStdString(csv),
             QStringLiteral("finished_utc,position,character,interval_ms,deviation_s,hold_ms,refused_before,"
                            "trial,next_character,beat_ms\r\n"
                            "2026-12-16T06:20:00.125Z,1,a,100,0.1,90,0,0,b,\r\n"
                            "2026-12-16T06:20:00.125Z,2,b,300,-0.1,85,2,0,c,\r\n"));
}

void TrialStoreTest::newerFileIsLeftAlone()
{
    QTemporaryDir dir;
    {
        TrialStore store(dir.path());
        QVERIFY(store.save(trialOf(U"ab", {100})));
        QSqlQuery(QStringLiteral("PRAGMA user_version = 99"), store.database());
        // Brings the main file up to date before its bytes are recorded, so pages left in the log
        // cannot change it later and spoil the comparison.
        QSqlQuery(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), store.database());
    }
    const QString path = dir.filePath(TrialStore::fileName());
    const QByteArray before = readAll(path);
    TrialStore store(dir.path());
    // Its trials are not lost: they go to a new file beside it.
    QVERIFY(store.save(trialOf(U"cd", {100})));
    // Nothing is left waiting, although the file under the usual name was refused: the trial has
    // been written elsewhere.
    QCOMPARE(store.waiting(), 0u);
    QVERIFY(store.movedAside().isEmpty());
    QCOMPARE(readAll(path), before);
    // The change is reported once, with the untouched file and the one now in use, so that the
    // user can be told where new trials go.
    const std::vector<FileChange> changes = store.takeChanges();
    QCOMPARE(changes.size(), 1u);
    QCOMPARE(changes[0].kind, FileChange::Newer);
    QCOMPARE(changes[0].file, path);
    QCOMPARE(changes[0].now, store.activePath());
    QCOMPARE(QFileInfo(store.activePath()).dir(), QDir(dir.path()));
    QCOMPARE(rawRows(store.activePath()).size(), 1);
    QVERIFY(rawRows(store.activePath())[0].contains(QStringLiteral("|cd|")));
}

// The list adds a kept trial by the id it was written under: it must be
// the row's own, even with another program writing to the same file.
void TrialStoreTest::writtenTrialsComeBackWithTheirIds()
{
    QTemporaryDir dir;
    TrialStore other(dir.path());
    TrialStore store(dir.path());
    // Another store writes first, so the ids given to this store's trials differ from their
    // positions in its own queue.
    QVERIFY(other.save(trialOf(U"other", {1, 2, 3, 4})));
    store.enqueue(trialOf(U"ab", {100}));
    store.enqueue(trialOf(U"abc", {100, 200}));
    QVERIFY(store.retry());
    // Written trials come back in the order they were queued, each with its id filled in.
    const std::vector<TrialRecord> two = store.takeWritten();
    QCOMPARE(two.size(), 2u);
    QCOMPARE(store.load(two[0].id)->line, std::u32string(U"ab"));
    QCOMPARE(store.load(two[1].id)->line, std::u32string(U"abc"));
    // A foreign row between two saves means that the next id cannot be guessed by adding one to
    // the store's last.
    QVERIFY(other.save(trialOf(U"again", {1, 2, 3, 4})));
    QVERIFY(store.save(trialOf(U"abcd", {100, 200, 300})));
    // takeWritten() hands over and forgets: the two earlier trials do not appear again, and a
    // further call returns nothing.
    const std::vector<TrialRecord> last = store.takeWritten();
    QCOMPARE(last.size(), 1u);
    QCOMPARE(store.load(last[0].id)->line, std::u32string(U"abcd"));
    QVERIFY(store.takeWritten().empty());
    for (const TrialSummary& row : store.summaries())
        QCOMPARE(store.load(row.id)->line.size(), static_cast<std::size_t>(row.length));
}

void TrialStoreTest::deletesSelectedTrialsAndAll()
{
    QTemporaryDir dir;
    TrialStore store(dir.path());
    for (int i = 0; i < 5; ++i)
        QVERIFY(store.save(trialOf(U"private-words", std::vector<std::int64_t>(12, 100 + i))));
    std::vector<TrialSummary> rows = store.summaries();
    QVERIFY(store.remove({rows[0].id, rows[3].id}));
    rows = store.summaries();
    QCOMPARE(rows.size(), 3u);
    // Ids in this new file are small positive numbers, so subtracting 100 gives one that no row
    // has, and load() must return nothing for it.
    QVERIFY(!store.load(rows[0].id - 100));
    // The remaining lines are in the file itself, not only in its journal.
    QSqlQuery(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), store.database());
    // Shows that a stored line can be found as plain bytes in the file. Without this, finding
    // nothing after the deletion would prove little.
    QVERIFY(readAll(store.path()).contains("private-words"));
    QVERIFY(store.removeAll());
    QCOMPARE(store.summaries().size(), 0u);
    // Deleted lines leave no trace in the file or its journal.
    const QByteArray file = readAll(store.path()) + readAll(store.path() + QStringLiteral("-wal"));
    QVERIFY(!file.isEmpty());
    QVERIFY(!file.contains("private-words"));
}

void TrialStoreTest::aTrialDeletedOnItsOwnLeavesNoTrace()
{
    QTemporaryDir dir;
    TrialStore store(dir.path());
    QVERIFY(store.save(trialOf(U"kept-line", {100, 100})));
    QVERIFY(store.save(trialOf(U"one-secret-line", std::vector<std::int64_t>(14, 100))));
    const std::vector<TrialSummary> rows = store.summaries();
    // Both trials have the same finish time, so this confirms that rows[0] is the one meant to go
    // before its id is used for the deletion.
    QCOMPARE(rows[0].lineStart, QStringLiteral("one-secret-line"));
    QVERIFY(store.remove({rows[0].id}));
    const QByteArray file = readAll(store.path()) + readAll(store.path() + QStringLiteral("-wal"));
    // The kept line must still be found in the same bytes, which shows that the search works and
    // that the deletion took only the chosen trial.
    QVERIFY(file.contains("kept-line"));
    QVERIFY(!file.contains("one-secret-line"));
}

// The tests need Qt's core and SQL modules but no windows, so a main without a GUI application
// lets them run without a display. The .moc include that follows supplies the meta-object code for
// the Q_OBJECT class defined in a source file.
QTEST_GUILESS_MAIN(TrialStoreTest)
#include "tst_trial_store.moc"
