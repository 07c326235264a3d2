// Merging another history: the union of two overlapping histories counted
// right, nothing added twice, earlier layouts and CSV exports giving the
// same trials as the file they came from, files refused with nothing
// changed, the source never touched, a cancelled import adding nothing, the
// trials into the profile chosen or each into its own, and the copy of a
// history, or a failed one leaving nothing behind.
#include "csv_export_file.h"
#include "history_copy.h"
#include "history_import.h"
#include "schema.h"
#include "store_test_support.h"
#include "trial_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <set>
#include <tuple>

#include <sys/resource.h>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

// A trial as the import compares it, with its profile.
using Kept = std::tuple<QString, QString, QString, qint64>;

// Reads a history directly with SQL, not through the store, so the checks don't rest on the code
// under test. A multiset keeps duplicates, so a trial added twice makes the comparison fail. A
// file that can't be opened gives an empty set.
std::multiset<Kept> keptIn(const QString& path, bool withProfile = true)
{
    std::multiset<Kept> kept;
    // Qt keeps connections by name for the whole program, and adding one under a name in use
    // replaces the earlier one, hence a random name for each call.
    const QString name = QStringLiteral("kept-%1").arg(QRandomGenerator::global()->generate());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            // Without the profile a constant 0 fills the fourth column, so both forms give the
            // same tuple and compare with hand-written sets.
            query.exec(withProfile ? QStringLiteral("SELECT finished_utc, line, intervals_ms, profile_id FROM trials")
                                   : QStringLiteral("SELECT finished_utc, line, intervals_ms, 0 FROM trials"));
            while (query.next())
                kept.insert({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                             query.value(3).toLongLong()});
        }
    }
    // The database handle and the query must be gone before the connection is removed, which is
    // why they live in the inner block.
    QSqlDatabase::removeDatabase(name);
    return kept;
}

// Profile ids are numbered within each history, so the same trial may carry different ids in two
// files. Setting them to 0 lets the trials be compared across files.
std::multiset<Kept> withoutProfile(const std::multiset<Kept>& kept)
{
    std::multiset<Kept> plain;
    for (const auto& [finished, line, intervals, profile] : kept)
        plain.insert({finished, line, intervals, 0});
    return plain;
}

// Makes a history in its own subfolder, so that two can stand side by side in one temporary
// folder. The trials are queued and written by one retry(), and the store closes on return,
// leaving the file free for tests that alter it.
QString historyIn(const QTemporaryDir& dir, const QString& sub, const std::vector<TrialRecord>& trials)
{
    QDir(dir.path()).mkpath(sub);
    const QString folder = dir.filePath(sub);
    TrialStore store(folder);
    for (const TrialRecord& trial : trials)
        store.enqueue(trial);
    store.retry();
    return store.path();
}

// Imports through a store of the folder, as the program does.
ImportOutcome importInto(const QString& folder, const QString& source, const QString& profile = "основной",
                         bool cancelled = false)
{
    // Opened anew for each call and closed on return, so a repeated import has to recognise trials
    // from the file and not from memory.
    TrialStore store(folder);
    // A store that can't be opened shows up as Failed with its own reason, so the test's
    // comparison of the result fails instead of importing into nothing.
    if (!store.ready())
        return {ImportOutcome::Failed, 0, 0, 0, 0, store.status().detail};
    TaskProgress progress;
    // Set before the import begins, so the outcome doesn't depend on timing.
    progress.cancelled = cancelled;
    return importHistory(store.database(), source, profile, progress);
}

// Holds both the content and the time of change, since a file rewritten with the same bytes would
// pass a comparison of content alone.
struct FileState {
    QByteArray bytes;
    QDateTime modified;
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const QString& path)
{
    return {contentOf(path), QFileInfo(path).lastModified()};
}

// Each trial's line with the name of its profile, sorted.
QStringList profileOfEachLine(const QString& path)
{
    QStringList lines;
    const QString name = QStringLiteral("lines-%1").arg(QRandomGenerator::global()->generate());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            // The inner join leaves out a trial whose profile_id matches no profile, so a dangling
            // id shows as a missing entry.
            query.exec(QStringLiteral("SELECT line, name FROM trials JOIN profiles ON profiles.id = profile_id"));
            while (query.next())
                lines << query.value(0).toString() + QLatin1Char(':') + query.value(1).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // The query sets no order, so sorting here makes the list comparable with a fixed one.
    lines.sort();
    return lines;
}

}  // namespace

class HistoryImportTest : public QObject {
    Q_OBJECT
private slots:
    void overlappingHistoriesMergeToTheirUnion();
    void intoANewProfileByName();
    void intoTheChosenOrTheFilesProfiles_data();
    void intoTheChosenOrTheFilesProfiles();
    void earlierLayoutsImportTheSameTrials_data();
    void earlierLayoutsImportTheSameTrials();
    void csvExportImportsTheSameTrials();
    void csvWithBadRowsImportsTheOtherTrials();
    void refusedFilesChangeNothing_data();
    void refusedFilesChangeNothing();
    void cancelledImportAddsNothing();
    void sourceProfileNamesAreOffered();
    void copyIsAValidHistoryWithEveryTrial();
    void copyNeverOverwritesTheHistory();
    void failedCopyLeavesNoPart_data();
    void failedCopyLeavesNoPart();
};

// Two histories share one trial and differ in the rest, by line, by intervals or by finish time.
// The expected union is worked out from the tables themselves, apart from the counts the import
// reports.
void HistoryImportTest::overlappingHistoriesMergeToTheirUnion()
{
    QTemporaryDir dir;
    const QString here = historyIn(dir, "here",
                                   {trialOf(U"abc", {100, 200}, "2026-12-01T08:00:00.000Z"),
                                    trialOf(U"def", {150, 250}, "2026-12-02T08:00:00.000Z"),
                                    trialOf(U"ghi", {300, 300}, "2026-12-03T08:00:00.000Z")});
    const QString there = historyIn(dir, "there",
                                    {// the same trial
                                     trialOf(U"abc", {100, 200}, "2026-12-01T08:00:00.000Z"),
                                     // the same finish time, another line; then other intervals
                                     trialOf(U"xyz", {300, 300}, "2026-12-03T08:00:00.000Z"),
                                     trialOf(U"ghi", {300, 301}, "2026-12-03T08:00:00.000Z"),
                                     trialOf(U"new", {120, 130}, "2026-12-04T08:00:00.000Z"),
                                     trialOf(U"jou", {110, 140}, "2026-12-05T08:00:00.000Z"),
                                     trialOf(U"bad", {110, 140}, "2026-12-06T08:00:00.000Z")});
    // Damage to the journal costs only the journal, while damage to the intervals costs the trial.
    // The checkpoint then moves the write-ahead log into the main file, so that the snapshot of
    // its bytes below covers the edits.
    QVERIFY(execOn(there, {"UPDATE trials SET journal = 'not a journal' WHERE line = 'jou'",
                           "UPDATE trials SET intervals_ms = '110 abc' WHERE line = 'bad'",
                           "PRAGMA wal_checkpoint(TRUNCATE)"}));
    // Both sets are read before the import, as the union must be built from what the files held
    // then.
    const std::multiset<Kept> before = withoutProfile(keptIn(here));
    const std::multiset<Kept> theirs = withoutProfile(keptIn(there));
    const FileState source = stateOf(there);

    const ImportOutcome first = importInto(dir.filePath("here"), there);
    QCOMPARE(first.result, ImportOutcome::Imported);
    QCOMPARE(first.added, 4);  // xyz, ghi with other intervals, new, jou (its damaged journal left out)
    // Six trials in the source: 4 added, 1 already there and 1 refused. "def" exists only here and
    // isn't counted.
    QCOMPARE(first.alreadyThere, 1);
    QCOMPARE(first.refused, 1);

    // Starts from the 3 trials here and adds those of the source that are neither damaged nor
    // present, 4 of them, which makes 7.
    std::multiset<Kept> expected = before;
    for (const Kept& trial : theirs)
        if (std::get<1>(trial) != "bad" && !before.count(trial))
            expected.insert(trial);
    QCOMPARE(withoutProfile(keptIn(here)), expected);
    // Neither the bytes nor the time of change may differ, so even reading the source must not
    // write to it.
    QVERIFY(stateOf(there) == source);

    // The 4 added before now count as already there, with the shared one: 5. The damaged one is
    // refused again, as nothing of it was kept.
    const ImportOutcome again = importInto(dir.filePath("here"), there);
    QCOMPARE(again.added, 0);
    QCOMPARE(again.alreadyThere, 5);
    QCOMPARE(again.refused, 1);
    QCOMPARE(withoutProfile(keptIn(here)), expected);

    // The other machine, having imported this one, gives nothing back.
    QCOMPARE(importInto(dir.filePath("there"), here).result, ImportOutcome::Imported);
    const ImportOutcome back = importInto(dir.filePath("here"), there);
    QCOMPARE(back.added, 0);
    QCOMPARE(withoutProfile(keptIn(here)), expected);
}

// The spaces around the name are trimmed and a profile is made for it, as none has that name yet.
// The new trial gets id 2, and the trial that was here keeps profile 1.
void HistoryImportTest::intoANewProfileByName()
{
    QTemporaryDir dir;
    const QString here = historyIn(dir, "here", {trialOf(U"abc", {100, 200}, "2026-12-01T08:00:00.000Z")});
    const QString there = historyIn(dir, "there", {trialOf(U"new", {120, 130}, "2026-12-04T08:00:00.000Z")});
    QCOMPARE(importInto(dir.filePath("here"), there, "  ноутбук ").added, 1);
    const std::multiset<Kept> kept = keptIn(here);
    QCOMPARE(kept.size(), 2u);
    QVERIFY(kept.count({"2026-12-04T08:00:00.000Z", "new", "120 130", 2}));
    QVERIFY(kept.count({"2026-12-01T08:00:00.000Z", "abc", "100 200", 1}));
    QString why;
    QCOMPARE(sourceProfileNames(here, why), QStringList({"основной", "ноутбук"}));
}

// Both rows import the same file and differ only in how a profile is chosen. In both, "abc" stays
// where it was, since a trial already here isn't moved.
void HistoryImportTest::intoTheChosenOrTheFilesProfiles_data()
{
    QTest::addColumn<bool>("bySource");
    QTest::addColumn<QStringList>("profiles");  // this history's, by id, after the import
    QTest::addColumn<QStringList>("lines");     // each trial's line and profile
    QTest::newRow("all into the one chosen")
        << false << QStringList{"основной", "ноутбук"}
        << QStringList{"abc:основной", "new:ноутбук", "old:ноутбук", "two:ноутбук"};
    // Matched by name, not by id: "работа" is 2 in the source but is made here as 3, while
    // "ноутбук" is 3 there and already 2 here. Copying the ids would swap the two.
    QTest::newRow("each into the profile of its name in the file")
        << true << QStringList{"основной", "ноутбук", "работа"}
        << QStringList{"abc:основной", "new:работа", "old:основной", "two:ноутбук"};
}

void HistoryImportTest::intoTheChosenOrTheFilesProfiles()
{
    QFETCH(bool, bySource);
    QFETCH(QStringList, profiles);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString here = historyIn(dir, "here", {trialOf(U"abc", {100, 200}, "2026-12-01T08:00:00.000Z")});
    QVERIFY(execOn(here, {"INSERT INTO profiles (name) VALUES ('ноутбук')"}));
    // The other machine's profiles in another order; "abc" is already here,
    // in another profile.
    const QString there = historyIn(dir, "there",
                                    {trialOf(U"abc", {100, 200}, "2026-12-01T08:00:00.000Z"),
                                     trialOf(U"new", {120, 130}, "2026-12-04T08:00:00.000Z"),
                                     trialOf(U"two", {120, 130}, "2026-12-05T08:00:00.000Z"),
                                     trialOf(U"old", {120, 130}, "2026-12-06T08:00:00.000Z")});
    // The inserts get ids 2 and 3 after the default 1. So "abc" and "new" are in "работа", "two"
    // is in "ноутбук", and "old" stays in "основной".
    QVERIFY(execOn(there,
                   {"INSERT INTO profiles (name) VALUES ('работа')", "INSERT INTO profiles (name) VALUES ('ноутбук')",
                    "UPDATE trials SET profile_id = 2 WHERE line IN ('abc', 'new')",
                    "UPDATE trials SET profile_id = 3 WHERE line = 'two'"}));
    const ImportProfiles into = bySource ? ImportProfiles::bySourceProfiles() : ImportProfiles("ноутбук");
    // One store stays open through the three imports, so a cancelled one must leave the connection
    // fit for the next.
    TrialStore store(dir.filePath("here"));
    QVERIFY(store.ready());
    TaskProgress cancelled;
    cancelled.cancelled = true;
    // With the profiles taken from the source, an import would need a new "работа". The names
    // checked below show that cancelling leaves no empty profile behind either.
    QCOMPARE(importHistory(store.database(), there, into, cancelled).result, ImportOutcome::Cancelled);
    QString why;
    QCOMPARE(sourceProfileNames(here, why), QStringList({"основной", "ноутбук"}));
    QCOMPARE(profileOfEachLine(here), QStringList({"abc:основной"}));

    // A new progress object is needed, as the earlier one still has its cancelled flag set.
    TaskProgress progress;
    const ImportOutcome outcome = importHistory(store.database(), there, into, progress);
    QCOMPARE(outcome.result, ImportOutcome::Imported);
    QCOMPARE(outcome.added, 3);
    QCOMPARE(outcome.alreadyThere, 1);
    QCOMPARE(sourceProfileNames(here, why), profiles);
    QCOMPARE(profileOfEachLine(here), lines);
    TaskProgress again;
    // All 4 are now already there, and the profiles are checked once more, since a repeated import
    // must not move trials either.
    QCOMPARE(importHistory(store.database(), there, into, again).alreadyThere, 4);
    QCOMPARE(profileOfEachLine(here), lines);
}

void HistoryImportTest::earlierLayoutsImportTheSameTrials_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("3") << 3;
}

// An old file reaches the present layout in two ways, by importing it and by opening a copy that
// the store migrates. Both must give the same trials, in the same profile.
void HistoryImportTest::earlierLayoutsImportTheSameTrials()
{
    QFETCH(int, version);
    QTemporaryDir dir;
    const QString old = dir.filePath("old.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(old);
        QVERIFY(db.open());
        QSqlError error;
        // Each layout is built by its own function, so the file has the tables of that version and
        // not today's.
        const bool made = version == 1   ? createVersion1(db, error)
                          : version == 2 ? createVersion2(db, error)
                                         : createVersion3(db, error);
        QVERIFY2(made, qPrintable(error.text()));
        QSqlQuery query(db);
        // The second and third rows share a finish time, so that alone can't identify a trial.
        // Cyrillic letters, a comma and a quote check that text comes through unchanged. Each line
        // has one interval fewer than its characters.
        for (const char* row : {"('2026-12-01T08:00:00.000Z', 'abc', '100 200', 0)",
                                "('2026-12-02T08:00:00.000Z', 'ёжик', '150 250 350', 0)",
                                "('2026-12-02T08:00:00.000Z', 'a,\"b', '1 2 3', 0)"})
            QVERIFY(query.exec(
                QStringLiteral("INSERT INTO trials (finished_utc, line, intervals_ms, ended_by) VALUES %1").arg(row)));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
    const FileState before = stateOf(old);

    // The same trials kept by this program, migrated on opening a copy.
    QDir().mkpath(dir.filePath("migrated"));
    // The store migrates the file it opens, so it is given a copy and the original keeps its old
    // layout for the import.
    QVERIFY(QFile::copy(old, dir.filePath("migrated/history.sqlite")));
    {
        TrialStore migrated(dir.filePath("migrated"));
        QVERIFY(migrated.ready());
    }

    QDir().mkpath(dir.filePath("here"));
    const ImportOutcome outcome = importInto(dir.filePath("here"), old);
    QCOMPARE(outcome.result, ImportOutcome::Imported);
    QCOMPARE(outcome.added, 3);
    // Profile ids are compared here too: importing into "основной" must end in the same profile as
    // migrating.
    QCOMPARE(keptIn(dir.filePath("here/history.sqlite")), keptIn(dir.filePath("migrated/history.sqlite")));
    QVERIFY(stateOf(old) == before);
    // Only files directly in the folder are listed, so this shows that reading the source left no
    // journal or log file beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"old.sqlite"}));
}

// A history sent through CSV and back must equal the one it came from, including the lines that
// need quoting.
void HistoryImportTest::csvExportImportsTheSameTrials()
{
    QTemporaryDir dir;
    TrialRecord journalled = trialOf(U"jkl", {90, 95}, "2026-12-05T08:00:00.000Z");
    // The second line holds a comma, a quote and a CR LF inside its text: 7 characters, so 6
    // intervals. The third has 6 characters with the emoji counted once, so 5 intervals. Counting
    // UTF-16 units would find 7, as the emoji takes two. The last interval is exactly a day, the
    // longest allowed.
    const QString there = historyIn(dir, "there",
                                    {trialOf(U"abc", {100, 200}, "2026-12-01T08:00:00.000Z"),
                                     trialOf(U"a,\"b\r\nc", {1, 2, 3, 4, 5, 6}, "2026-12-02T08:00:00.000Z"),
                                     trialOf(U"ёжик 😀", {10, 20, 30, 40, 50}, "2026-12-02T08:00:00.000Z"),
                                     trialOf(U"xy", {86400000}, "2026-12-03T08:00:00.000Z")});
    TaskProgress progress;
    const QString csv = dir.filePath("there.csv");
    QCOMPARE(exportTrialsCsv(there, std::nullopt, csv, progress).exported, 4);

    QDir().mkpath(dir.filePath("here"));
    const ImportOutcome outcome = importInto(dir.filePath("here"), csv);
    QCOMPARE(outcome.result, ImportOutcome::Imported);
    QCOMPARE(outcome.added, 4);
    QCOMPARE(outcome.badRows, 0);
    // Ids are compared as well, as both sides use the first profile.
    QCOMPARE(keptIn(dir.filePath("here/history.sqlite")), keptIn(there));
    // The CSV and the history file it came from are the same trials.
    QCOMPARE(importInto(dir.filePath("here"), there).alreadyThere, 4);
    // Importing either form again finds the trials present, so a trial is recognised whichever
    // file brings it.
    QCOMPARE(importInto(dir.filePath("here"), csv).added, 0);
}

void HistoryImportTest::csvWithBadRowsImportsTheOtherTrials()
{
    QTemporaryDir dir;
    const QString csv = dir.filePath("edited.csv");
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // This header ends at next_character, without the beat_ms column that the export writes now,
    // and is still accepted.
    file.write("finished_utc,position,character,interval_ms,deviation_s,hold_ms,refused_before,trial,next_character\r\n"
               // whole
               "2026-12-01T08:00:00.000Z,1,a,100,0,,,1,b\r\n"
               "2026-12-01T08:00:00.000Z,2,b,200,0,,,1,c\r\n"
               // an interval that is not a number
               "2026-12-02T08:00:00.000Z,1,d,1OO,0,,,2,e\r\n"
               "2026-12-02T08:00:00.000Z,2,e,200,0,,,2,f\r\n"
               // a row missing, and one cut short
               "2026-12-03T08:00:00.000Z,1,g,100,0,,,3,h\r\n"
               "2026-12-03T08:00:00.000Z,3,i,100,0,,,3,j\r\n"
               "2026-12-04T08:00:00.000Z,1,k\r\n"
               // whole, without a last line end
               "2026-12-05T08:00:00.000Z,1,\",\",100,0,,,5,\"\"\"\"");
    file.close();
    QDir().mkpath(dir.filePath("here"));
    const ImportOutcome outcome = importInto(dir.filePath("here"), csv);
    QCOMPARE(outcome.result, ImportOutcome::Imported);
    // Only the first and the last trial are whole. Damage in one row costs the whole trial, so the
    // sound row beside "1OO", which has letters for zeros, isn't kept as a shorter trial.
    QCOMPARE(outcome.added, 2);
    QCOMPARE(outcome.refused, 2);
    QCOMPARE(outcome.badRows, 3);
    // A line is put together from the character column plus the next_character of the last row: a,
    // b and then c give "abc". In the last trial the quoted fields stand for a comma and a single
    // quote mark.
    QCOMPARE(keptIn(dir.filePath("here/history.sqlite"), false),
             std::multiset<Kept>(
                 {{"2026-12-01T08:00:00.000Z", "abc", "100 200", 0}, {"2026-12-05T08:00:00.000Z", ",\"", "100", 0}}));
}

void HistoryImportTest::refusedFilesChangeNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("newer") << "newer";
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("damaged") << "damaged";
    QTest::newRow("another program's") << "foreign";
    QTest::newRow("a CSV of something else") << "csv";
}

// Each kind makes a source that fails at a different point, from a file that is no database to one
// with broken pages. In each case the import must say why, and both files must stay as they were.
void HistoryImportTest::refusedFilesChangeNothing()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString here = historyIn(dir, "here", {trialOf(U"abc", {100, 200}, "2026-12-01T08:00:00.000Z")});
    // Used as it is for the two plain files. The other kinds replace it with the path of a real
    // history that is then spoiled.
    QString source = dir.filePath("source");
    if (kind == "garbage" || kind == "csv") {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kind == "csv" ? "name,age\r\nann,3\r\n" : QByteArray(5000, 'x'));
    } else {
        // Enough rows to spread over many pages, so that the middle of the file holds content
        // worth damaging.
        std::vector<TrialRecord> many;
        for (int i = 0; i < 400; ++i)
            many.push_back(trialOf(U"a long enough line to fill pages of the file",
                                   std::vector<std::int64_t>(45, 100 + i), "2026-12-02T08:00:00.000Z"));
        source = historyIn(dir, "there", many);
        // Brings the trials into the main file, since its size and its middle are used below and a
        // log beside it could still hold the pages.
        QVERIFY(execOn(source, {"PRAGMA wal_checkpoint(TRUNCATE)"}));
        if (kind == "newer")
            QVERIFY(execOn(source, {"PRAGMA user_version = 99"}));
        // The table keeps the expected name but not the columns, so finding a table called trials
        // isn't enough to accept the file.
        if (kind == "foreign")
            QVERIFY(execOn(source, {"DROP TABLE trials", "CREATE TABLE trials (x)"}));
        if (kind == "damaged") {
            QFile file(source);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Overwrites 4096 * 4 = 16384 bytes from the middle on. The start of the file stays
            // whole, so the damage is met only when the pages are read.
            file.seek(file.size() / 2);
            file.write(QByteArray(4096 * 4, '\x5a'));
        }
    }
    // Taken after the source has been spoiled, so the comparison below covers only what the import
    // does.
    const FileState sourceBefore = stateOf(source);
    const std::multiset<Kept> before = keptIn(here);
    const ImportOutcome outcome = importInto(dir.filePath("here"), source);
    QCOMPARE(outcome.result, ImportOutcome::Refused);
    QVERIFY(!outcome.detail.isEmpty());
    QCOMPARE(outcome.added, 0);
    QCOMPARE(keptIn(here), before);
    QVERIFY(stateOf(source) == sourceBefore);
    QString why;
    // Files of the other kinds must offer no profile names. A damaged history may still offer
    // them, as the broken pages need not be those that hold the profiles.
    QVERIFY(!sourceProfileNames(source, why) || kind == "damaged");
}

void HistoryImportTest::cancelledImportAddsNothing()
{
    QTemporaryDir dir;
    const QString here = historyIn(dir, "here", {trialOf(U"abc", {100, 200}, "2026-12-01T08:00:00.000Z")});
    const QString there = historyIn(dir, "there",
                                    {trialOf(U"new", {120, 130}, "2026-12-04T08:00:00.000Z"),
                                     trialOf(U"two", {120, 130}, "2026-12-05T08:00:00.000Z")});
    // The profile named here doesn't exist yet, so a cancelled import has two things to leave
    // undone, the trials and the new profile.
    const ImportOutcome outcome = importInto(dir.filePath("here"), there, "новый", true);
    QCOMPARE(outcome.result, ImportOutcome::Cancelled);
    QCOMPARE(keptIn(here).size(), 1u);
    QString why;
    QCOMPARE(sourceProfileNames(here, why), QStringList({"основной"}));
}

// A history offers its profiles in the order they were made, the default one first. A CSV has no
// column for a profile, so it offers just the default name, even with a header and no rows.
void HistoryImportTest::sourceProfileNamesAreOffered()
{
    QTemporaryDir dir;
    const QString there = historyIn(dir, "there", {trialOf(U"abc", {100, 200}, "2026-12-01T08:00:00.000Z")});
    QVERIFY(
        execOn(there, {"INSERT INTO profiles (name) VALUES ('работа')", "INSERT INTO profiles (name) VALUES ('дом')"}));
    QString why;
    QCOMPARE(sourceProfileNames(there, why), QStringList({"основной", "работа", "дом"}));
    QFile csv(dir.filePath("a.csv"));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write(
        "finished_utc,position,character,interval_ms,deviation_s,hold_ms,refused_before,trial,next_character\r\n");
    csv.close();
    QCOMPARE(sourceProfileNames(csv.fileName(), why), QStringList({"основной"}));
}

void HistoryImportTest::copyIsAValidHistoryWithEveryTrial()
{
    QTemporaryDir dir;
    std::vector<TrialRecord> trials;
    // Finish time and line are the same throughout and only the second interval differs, from 200
    // to 699, so a copy that lost or merged trials would show.
    for (int i = 0; i < 500; ++i)
        trials.push_back(trialOf(U"abc", {100, 200 + i}, "2026-12-01T08:00:00.000Z"));
    // Kept open, with trials in its write-ahead log, as while the program runs.
    TrialStore live(dir.filePath("here"));
    for (const TrialRecord& trial : trials)
        live.enqueue(trial);
    QVERIFY(live.retry());
    const QString copy = dir.filePath("copy.sqlite");
    QVERIFY(QFile(copy).open(QIODevice::WriteOnly));  // an older copy, replaced
    const CopyOutcome outcome = copyHistory(live.path(), copy);
    QVERIFY2(outcome.written, qPrintable(outcome.detail));
    QVERIFY(execOn(copy, {}));
    // The live history is read while its store is still open. A copy of the main file alone could
    // lack trials that are only in the log, and would then differ here.
    QCOMPARE(keptIn(copy), keptIn(live.path()));
    const QString name = QStringLiteral("check");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(copy);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec("PRAGMA integrity_check") && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("ok"));
        // The version is kept in the file's header and not in a table. Without it the copy would
        // look like another layout when opened as a history.
        QVERIFY(query.exec("PRAGMA user_version") && query.next());
        QCOMPARE(query.value(0).toInt(), TrialStore::schemaVersion);
    }
    QSqlDatabase::removeDatabase(name);
    // Hidden files are listed too, so a temporary file with a leading dot would be found.
    QCOMPARE(QDir(dir.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden), QStringList());
}

void HistoryImportTest::copyNeverOverwritesTheHistory()
{
    QTemporaryDir dir;
    const QString here = historyIn(dir, "here", {trialOf(U"abc", {100, 200}, "2026-12-01T08:00:00.000Z")});
    const std::multiset<Kept> before = keptIn(here);
    // The path leads to the same file by a detour, so comparing the two paths as text wouldn't
    // notice it. The copy must be refused before anything is written, as the target is the history
    // itself.
    const CopyOutcome outcome = copyHistory(here, dir.filePath("here/../here/history.sqlite"));
    QVERIFY(!outcome.written);
    QVERIFY(!outcome.detail.isEmpty());
    QCOMPARE(keptIn(here), before);
}

void HistoryImportTest::failedCopyLeavesNoPart_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("the disk full midway") << "full";
    QTest::newRow("a folder in the way") << "folder";
    QTest::newRow("no such folder") << "missing";
}

// A failed copy says why and leaves nothing behind: neither its temporary
// file nor a copy cut short, and what was at the chosen path stays.
void HistoryImportTest::failedCopyLeavesNoPart()
{
    QFETCH(QString, fault);
    QTemporaryDir dir;
    std::vector<TrialRecord> trials;
    // Each trial takes 37 characters of line and 36 * 4 - 1 = 143 of intervals, about 180 bytes.
    // 500 of them come to some 90 kB, well past the 16 kB limit set below, so the copy is stopped
    // midway.
    for (int i = 0; i < 500; ++i)
        trials.push_back(trialOf(U"a line long enough to take some pages", std::vector<std::int64_t>(36, 100 + i),
                                 "2026-12-01T08:00:00.000Z"));
    const QString here = historyIn(dir, "here", trials);
    // Made for each of the faults: it is the target in one case, and in all of them the one entry
    // that must remain in the folder.
    QDir(dir.path()).mkpath("copies/in the way");
    const QString copy = dir.filePath(fault == "folder"    ? "copies/in the way"
                                      : fault == "missing" ? "copies/gone/copy.sqlite"
                                                           : "copies/copy.sqlite");
    CopyOutcome outcome;
    if (fault == "full") {
        // Writes past 16 kB fail as on a full disk (EFBIG, the signal ignored).
        rlimit before{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
        // Only the soft limit is lowered. With the hard limit unchanged, the process may raise the
        // soft one again without special rights.
        rlimit small = before;
        small.rlim_cur = 16384;
        // By default this signal ends the process, so it has to be ignored before the limit
        // applies. The write then returns an error that the copy can report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        outcome = copyHistory(here, copy);
        // The limit holds for the whole process, so it is put back before the checks, which could
        // return early and leave later writes failing.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
    } else {
        outcome = copyHistory(here, copy);
    }
    QVERIFY(!outcome.written);
    QVERIFY(!outcome.detail.isEmpty());
    // The listing includes hidden files and folders, so a leftover under a hidden name counts as a
    // failure too.
    QCOMPARE(QDir(dir.filePath("copies")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"in the way"}));
    QVERIFY(QFileInfo(dir.filePath("copies/in the way")).isDir());
    // The source must still hold its 500 trials, whichever way the copy failed.
    QCOMPARE(keptIn(here).size(), trials.size());
}

QTEST_GUILESS_MAIN(HistoryImportTest)
#include "tst_history_import.moc"
