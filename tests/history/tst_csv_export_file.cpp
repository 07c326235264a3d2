// Export to a CSV file as rows are read: oldest first, only the trials
// chosen, rows beyond what a trial can hold left out and counted, and
// nothing under the chosen name when cancelled.
#include "csv_export_file.h"
#include "store_test_support.h"
#include "trial_store.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

// Splits on CRLF and drops the empty piece after the last line end, so the size is the header plus
// the data rows. A line break inside a quoted field would split too, so these tests use trials
// without one.
QStringList lines(const QString& path)
{
    return QString::fromUtf8(contentOf(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

}  // namespace

class CsvExportFileTest : public QObject {
    Q_OBJECT
private slots:
    void damagedRowsAreLeftOutAndCounted_data();
    void damagedRowsAreLeftOutAndCounted();
    void onlyTheChosenTrialsOldestFirst();
    void cancelledExportLeavesNoFile();
    void beatTempoKeptAndExportedLast();
};

// The text goes into intervals_ms as it stands. Only one of the two trials is altered, so the
// damaged count is 0 or 1.
void CsvExportFileTest::damagedRowsAreLeftOutAndCounted_data()
{
    QTest::addColumn<QString>("intervals");
    QTest::addColumn<int>("damaged");
    QTest::newRow("untouched") << "100 200" << 0;
    // Each number is the largest that 64 signed bits hold, so it can be read as an integer, and
    // adding the two would overflow.
    QTest::newRow("largest integers") << "9223372036854775807 9223372036854775807" << 1;
    QTest::newRow("beyond 64 bits") << "100 99999999999999999999" << 1;
    QTest::newRow("negative") << "100 -5" << 1;
    // A day is 24 * 60 * 60 * 1000 = 86400000 ms. This is one past it, and the next row shows that
    // the limit itself is still accepted.
    QTest::newRow("longer than a day") << "100 86400001" << 1;
    QTest::newRow("a day") << "100 86400000" << 0;
    // Three characters need two intervals, one for each step from a character to the next.
    QTest::newRow("one too few") << "100" << 1;
    QTest::newRow("not numbers") << "abc def" << 1;
}

void CsvExportFileTest::damagedRowsAreLeftOutAndCounted()
{
    QFETCH(QString, intervals);
    QFETCH(int, damaged);
    QTemporaryDir dir;
    {
        // The inner block closes the store before the row is altered and the file exported.
        TrialStore store(dir.path());
        QVERIFY(store.save(trialOf(U"xyz", {250, 375}, "2026-12-16T06:20:00.000Z")));
        QVERIFY(store.save(trialOf(U"abc", {100, 200}, "2026-12-17T06:20:00.000Z")));
    }
    // Written straight into the table, since the values must reach the file without passing
    // through the store's save. The "xyz" trial stays whole as the control.
    QVERIFY(execOn(dir.filePath(TrialStore::fileName()),
                   {QStringLiteral("UPDATE trials SET intervals_ms = '%1' WHERE line = 'abc'").arg(intervals)}));
    TaskProgress progress;
    const QString csv = dir.filePath(QStringLiteral("out.csv"));
    const ExportOutcome outcome = exportTrialsCsv(dir.filePath(TrialStore::fileName()), std::nullopt, csv, progress);
    QCOMPARE(outcome.result, ExportOutcome::Written);
    QCOMPARE(outcome.damaged, damaged);
    QCOMPARE(outcome.exported, 2 - damaged);
    // Progress counts trials read, not trials written, so it reaches 2 even when one is left out.
    QCOMPARE(progress.done.load(), 2);
    QCOMPARE(progress.total.load(), 2);
    const QStringList rows = lines(csv);
    // One header and two rows for each trial of three characters: 5 lines when both are whole, 3
    // when one is damaged.
    QCOMPARE(rows.size(), 1 + 2 * (2 - damaged));
    // The intervals 250 and 375 have a mean of 312.5, and 250 lies 62.5 ms from it, hence 0.0625
    // s. Being the older trial, "xyz" comes first and is numbered 1.
    QCOMPARE(rows[1], QStringLiteral("2026-12-16T06:20:00.000Z,1,x,250,0.0625,,,1,y,"));
}

void CsvExportFileTest::onlyTheChosenTrialsOldestFirst()
{
    QTemporaryDir dir;
    std::vector<qint64> ids;
    {
        TrialStore store(dir.path());
        // Saved out of date order, so neither the order of saving nor that of the ids can pass for
        // oldest first.
        const char* times[] = {"2026-12-18T00:00:00.000Z", "2026-12-16T00:00:00.000Z", "2026-12-17T00:00:00.000Z"};
        for (int i = 0; i < 3; ++i)
            QVERIFY(store.save(trialOf(U"ab", {100 + i}, times[i])));
        for (const TrialSummary& row : store.summaries())
            ids.push_back(row.id);
    }
    // Newest first, as the list shows them: the newest and the oldest.
    TaskProgress progress;
    const QString csv = dir.filePath(QStringLiteral("out.csv"));
    const ExportOutcome outcome
        = exportTrialsCsv(dir.filePath(TrialStore::fileName()), std::vector<qint64>{ids[0], ids[2]}, csv, progress);
    QCOMPARE(outcome.result, ExportOutcome::Written);
    QCOMPARE(outcome.exported, 2);
    // The ids went in newest first, yet the 16th precedes the 18th. The trial of the 17th, with
    // interval 102, is absent. A lone interval equals its own mean, so the deviation is 0.
    QCOMPARE(lines(csv), (QStringList{QStringLiteral("finished_utc,position,character,interval_ms,deviation_s,"
                                                     "hold_ms,refused_before,trial,next_character,beat_ms"),
                                      QStringLiteral("2026-12-16T00:00:00.000Z,1,a,101,0,,,%1,b,").arg(ids[2]),
                                      QStringLiteral("2026-12-18T00:00:00.000Z,1,a,100,0,,,%1,b,").arg(ids[0])}));
}

// A trial typed to the beat keeps its tempo through the file to the export's
// last column; one typed without it leaves that column empty.
void CsvExportFileTest::beatTempoKeptAndExportedLast()
{
    QTemporaryDir dir;
    std::vector<qint64> ids;
    {
        TrialStore store(dir.path());
        TrialRecord beat = trialOf(U"abc", {200, 230}, "2026-12-16T00:00:00.000Z");
        beat.beatMs = 215;
        QVERIFY(store.save(beat));
        QVERIFY(store.save(trialOf(U"ab", {100}, "2026-12-17T00:00:00.000Z")));
        for (const TrialSummary& row : store.summaries())
            ids.push_back(row.id);
    }
    TaskProgress progress;
    const QString csv = dir.filePath(QStringLiteral("out.csv"));
    QCOMPARE(exportTrialsCsv(dir.filePath(TrialStore::fileName()), ids, csv, progress).result, ExportOutcome::Written);
    const QStringList rows = lines(csv);
    // The header, two rows for "abc" and one for "ab". The tempo 215 is repeated on both rows of
    // its trial.
    QCOMPARE(rows.size(), 4);
    QVERIFY2(rows[0].endsWith(QStringLiteral(",next_character,beat_ms")), qPrintable(rows[0]));
    QVERIFY2(rows[1].endsWith(QStringLiteral(",b,215")), qPrintable(rows[1]));
    QVERIFY2(rows[2].endsWith(QStringLiteral(",c,215")), qPrintable(rows[2]));
    QVERIFY2(rows[3].endsWith(QStringLiteral(",b,")), qPrintable(rows[3]));
}

// Cancelling before the export starts must leave the folder listing as it was, which also catches
// a partly written file under another name.
void CsvExportFileTest::cancelledExportLeavesNoFile()
{
    QTemporaryDir dir;
    {
        TrialStore store(dir.path());
        // Queued first and written together by retry(), which must succeed for the history to hold
        // the trials.
        for (int i = 0; i < 50; ++i)
            store.enqueue(trialOf(U"abc", {100, 100 + i}));
        QVERIFY(store.retry());
    }
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    TaskProgress progress;
    progress.cancelled = true;
    const QString csv = dir.filePath(QStringLiteral("out.csv"));
    const ExportOutcome outcome = exportTrialsCsv(dir.filePath(TrialStore::fileName()), std::nullopt, csv, progress);
    QCOMPARE(outcome.result, ExportOutcome::Cancelled);
    QVERIFY(!QFile::exists(csv));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
}

QTEST_GUILESS_MAIN(CsvExportFileTest)
#include "tst_csv_export_file.moc"
