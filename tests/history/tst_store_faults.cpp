// Faults of the history's file that must never lose a trial silently: a
// damaged file moved aside at the first look, a data folder or file taken
// away while the program runs, files this program must not change, a
// folder that takes nothing at exit; and rows whose numbers are beyond what
// a trial can hold.
#include "store_test_support.h"
#include "trial_store.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tastoro;
using namespace tastoro::testing;

class StoreFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void damagedFileMovedAsideAtTheFirstLookIsTold();
    void vanishedFolderIsMadeAgain();
    void fileMovedAwayIsReplacedAndLeftAlone();
    void foreignFileIsLeftAlone_data();
    void foreignFileIsLeftAlone();
    void trialsThatCannotBeWrittenAreSavedAside();
    void numbersBeyondATrialMarkTheRowDamaged_data();
    void numbersBeyondATrialMarkTheRowDamaged();
};

void StoreFaultsTest::damagedFileMovedAsideAtTheFirstLookIsTold()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(TrialStore::fileName());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 22 bytes 300 times, 6,600 in all, without the header SQLite looks for at the start of a
    // database.
    file.write(QByteArray("not a database at all\n").repeated(300));
    file.close();

    // Opening the history window reads before anything is saved.
    TrialStore store(dir.path());
    // The read gives an empty list, not an error, so the change taken below is the only sign that
    // something happened.
    QVERIFY(store.summaries().empty());
    const std::vector<FileChange> changes = store.takeChanges();
    QCOMPARE(changes.size(), 1u);
    QCOMPARE(changes[0].kind, FileChange::MovedAside);
    // file is where the damaged file is now, and now is the usual path, where the history goes on.
    QCOMPARE(changes[0].file, store.movedAside());
    QCOMPARE(changes[0].now, path);
    // Moved with its content, so whatever could be saved from it is still there.
    QVERIFY(contentOf(store.movedAside()).startsWith("not a database"));
    QVERIFY(store.takeChanges().empty());  // told once
}

void StoreFaultsTest::vanishedFolderIsMadeAgain()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("tastoro"));
    TrialStore store(folder);
    QVERIFY(store.save(trialOf(U"ab", {100})));
    // Taken away while the store still has the file open. On Unix a deleted file that is open can
    // still be written to, so the next save has to notice that its file is gone from the folder.
    QVERIFY(QDir(folder).removeRecursively());

    QVERIFY(store.save(trialOf(U"cd", {200})));
    const std::vector<FileChange> changes = store.takeChanges();
    QCOMPARE(changes.size(), 1u);
    QCOMPARE(changes[0].kind, FileChange::FolderVanished);
    QCOMPARE(changes[0].file, folder);
    QCOMPARE(changes[0].now, store.path());
    // The new trial is in a file that exists, not in the deleted one.
    TrialStore reader(folder);
    // A second store opens the file by its path. It finds one row because the first trial went
    // with the folder.
    const std::vector<TrialSummary> rows = reader.summaries();
    QCOMPARE(rows.size(), 1u);
    QCOMPARE(rows[0].lineStart, QStringLiteral("cd"));
    // The first store too must have left the deleted file, or it would list the old trial.
    QCOMPARE(store.summaries().size(), 1u);
}

void StoreFaultsTest::fileMovedAwayIsReplacedAndLeftAlone()
{
    QTemporaryDir dir;
    TrialStore store(dir.path());
    QVERIFY(store.save(trialOf(U"ab", {100})));
    // Brings the trial from the write-ahead log into the main file and empties the log. The
    // renamed file is then complete by itself, and its bytes can be compared.
    QSqlQuery(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), store.database());
    const QString moved = dir.filePath(QStringLiteral("elsewhere.sqlite"));
    // The open connection follows the renamed file, so a save that simply went on would write to
    // it under its new name.
    QVERIFY(QFile::rename(store.path(), moved));
    const QByteArray before = contentOf(moved);

    QVERIFY(store.save(trialOf(U"cd", {200})));
    const std::vector<FileChange> changes = store.takeChanges();
    QCOMPARE(changes.size(), 1u);
    QCOMPARE(changes[0].kind, FileChange::FileVanished);
    QCOMPARE(contentOf(moved), before);
    TrialStore reader(dir.path());
    // One trial, the second: the new file starts empty and takes nothing over from the one moved
    // away.
    QCOMPARE(reader.summaries().size(), 1u);
}

void StoreFaultsTest::foreignFileIsLeftAlone_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("another program's trials table")
        << QStringList{QStringLiteral("CREATE TABLE trials (id INTEGER PRIMARY KEY, subject TEXT, dose REAL)"),
                       QStringLiteral("INSERT INTO trials (subject, dose) VALUES ('A-17', 2.5)")};
    QTest::newRow("other tables, no version") << QStringList{QStringLiteral("CREATE TABLE notes (body TEXT)"),
                                                             QStringLiteral("INSERT INTO notes VALUES ('keep me')")};
    // The version number fits but line and intervals_ms are missing, so the number alone doesn't
    // make the file ours.
    QTest::newRow("our version, columns missing")
        << QStringList{QStringLiteral("CREATE TABLE trials (id INTEGER PRIMARY KEY, finished_utc TEXT)"),
                       QStringLiteral("PRAGMA user_version = 2")};
}

void StoreFaultsTest::foreignFileIsLeftAlone()
{
    QFETCH(QStringList, statements);
    QTemporaryDir dir;
    const QString path = dir.filePath(TrialStore::fileName());
    QVERIFY(execOn(path, statements));
    // Taken before the store first looks, so even a change of journal mode on opening would show
    // as a difference.
    const QByteArray before = contentOf(path);

    TrialStore store(dir.path());
    // The save still succeeds, because the trial goes to another file, whose path the change gives
    // as now.
    QVERIFY(store.save(trialOf(U"xyz", {250, 375})));
    QCOMPARE(contentOf(path), before);
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
    const std::vector<FileChange> changes = store.takeChanges();
    QCOMPARE(changes.size(), 1u);
    QCOMPARE(changes[0].kind, FileChange::Foreign);
    QCOMPARE(changes[0].file, path);
    QVERIFY(changes[0].now != path);
    QCOMPARE(store.summaries().size(), 1u);  // the list is of the file written
    // Three characters in 250 + 375 = 625 ms: 3 × 60,000 / 625 = 288 a minute.
    QCOMPARE(store.summaries()[0].speedCpm, 288.0);
}

void StoreFaultsTest::trialsThatCannotBeWrittenAreSavedAside()
{
    // A file where the data folder should be: nothing can be made there.
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("share"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A folder can't be made below a plain file whatever the user's rights, so this also fails for
    // an administrator, unlike a folder made read-only.
    TrialStore store(blocker + QStringLiteral("/tastoro"));
    // Each refused trial stays with the store, waiting, so that saveAside has both to write.
    QVERIFY(!store.save(trialOf(U"ab", {100})));
    QVERIFY(!store.save(trialOf(U"cd", {200})));

    const QString fallback = dir.filePath(QStringLiteral("fallback"));
    QVERIFY(QDir().mkpath(fallback));
    QVERIFY(store.saveAside(fallback));
    // None may wait any longer once written, or it could be saved a second time.
    QCOMPARE(store.waiting(), 0u);
    const std::vector<FileChange> changes = store.takeChanges();
    QCOMPARE(changes.size(), 1u);
    QCOMPARE(changes[0].kind, FileChange::SavedAside);
    // One change for both trials, naming a file directly in the folder given.
    QCOMPARE(QFileInfo(changes[0].now).path(), fallback);
    QCOMPARE(store.summaries().size(), 2u);
}

void StoreFaultsTest::numbersBeyondATrialMarkTheRowDamaged_data()
{
    // Each row is hand-edited from a good one: xyz, 250 and 375 ms.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("damaged");
    // With no edit the row must be whole, which shows that the marks below come from the edits.
    QTest::newRow("untouched") << QString() << false;
    QTest::newRow("negative speed") << "speed_cpm = -1" << true;
    QTest::newRow("speed beyond a millisecond a line") << "speed_cpm = 1e300" << true;
    // 90,000 seconds are 25 hours. The last row has 86,400, exactly 24 hours, which is still
    // allowed.
    QTest::newRow("mean interval of 25 hours") << "mean_interval_s = 90000" << true;
    QTest::newRow("negative mean deviation") << "mean_deviation_s = -0.5" << true;
    QTest::newRow("arrhythmia of a billion per cent") << "arrhythmia_pct = 1e9" << true;
    // A trial needs two characters to have an interval.
    QTest::newRow("one character") << "length = 1" << true;
    QTest::newRow("unknown ending") << "ended_by = 7" << true;
    QTest::newRow("no time") << "finished_utc = 'yesterday'" << true;
    // NULL stands for a figure that couldn't be computed, so it is no damage, unlike a number out
    // of range.
    QTest::newRow("figures not computed") << "speed_cpm = NULL, arrhythmia_pct = NULL" << false;
    QTest::newRow("a day-long mean") << "mean_interval_s = 86400" << false;
}

void StoreFaultsTest::numbersBeyondATrialMarkTheRowDamaged()
{
    QFETCH(QString, edit);
    QFETCH(bool, damaged);
    QTemporaryDir dir;
    {
        // The block closes this store before the row is edited from outside. The one below then
        // reads the file afresh.
        TrialStore store(dir.path());
        QVERIFY(store.save(trialOf(U"xyz", {250, 375})));
    }
    if (!edit.isEmpty())
        QVERIFY(execOn(dir.filePath(TrialStore::fileName()), {QStringLiteral("UPDATE trials SET ") + edit}));
    TrialStore store(dir.path());
    const std::vector<TrialSummary> rows = store.summaries();
    // A damaged row is still listed, with its mark, and not dropped.
    QCOMPARE(rows.size(), 1u);
    QCOMPARE(rows[0].damaged, damaged);
    // The list and the look-up by id must judge a row alike.
    QCOMPARE(store.summary(rows[0].id)->damaged, damaged);
}

QTEST_GUILESS_MAIN(StoreFaultsTest)
#include "tst_store_faults.moc"
