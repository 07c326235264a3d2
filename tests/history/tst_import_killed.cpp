// An import of 100,000 trials killed midway (SIGKILL, a real process)
// leaves the history passing SQLite's integrity check with whole trials
// only: as it was before, since the import is one transaction. The same
// import run again then adds every trial.
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The last check expects the sum of both counts, 101,000 trials, so the two histories must hold no
// trial in common.
constexpr int SourceTrials = 100'000;
constexpr int OwnTrials = 1'000;

struct Checked {
    QString integrity;
    qint64 trials = 0;
    qint64 incomplete = 0;
};

// Reads the history as plain SQL, without the program's own reading code. A file that won't open
// leaves integrity empty, which fails the comparison with "ok".
Checked check(const QString& path)
{
    Checked checked;
    {
        // The inner block ends the query and the connection before removeDatabase, which needs
        // them gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next())
                checked.integrity = query.value(0).toString();
            query.exec(QStringLiteral("SELECT line, intervals_ms, length FROM trials"));
            while (query.next()) {
                ++checked.trials;
                // Counted in code points, so a character outside the basic plane counts once.
                const qsizetype characters = query.value(0).toString().toUcs4().size();
                const qsizetype intervals = query.value(1).toString().split(QLatin1Char(' ')).size();
                // A line of n characters has n - 1 intervals: "xyz" with "250 375" gives 3 and 2,
                // which is whole.
                if (intervals + 1 != characters || query.value(2).toLongLong() != characters)
                    ++checked.incomplete;
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return checked;
}

// A crash gives -1, so it can't pass for an exit code of 0.
int run(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(IMPORT_DRIVER), args);
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace

class ImportKilledTest : public QObject {
    Q_OBJECT
private slots:
    void killedImportLeavesWholeTrials();
};

void ImportKilledTest::killedImportLeavesWholeTrials()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("there"));
    const QString here = dir.filePath(QStringLiteral("here"));
    QCOMPARE(run({QStringLiteral("--make"), source, QString::number(SourceTrials)}), 0);
    QCOMPARE(run({QStringLiteral("--make"), here, QString::number(OwnTrials), QString::number(SourceTrials)}), 0);
    const QString sourceFile = QDir(source).filePath(QStringLiteral("history.sqlite"));
    const QString history = QDir(here).filePath(QStringLiteral("history.sqlite"));

    // Progress is read from standard error, so that channel is chosen before canReadLine and
    // readLine are used.
    QProcess import;
    import.setReadChannel(QProcess::StandardError);
    import.start(QStringLiteral(IMPORT_DRIVER), {here, sourceFile});
    QVERIFY(import.waitForStarted());
    // Killed once it has added a fifth of the trials, told by its progress.
    qint64 done = 0;
    while (done < SourceTrials / 5) {
        // A process that has ended may still have unread lines, so it fails here only once those
        // are used up.
        QVERIFY2(import.state() == QProcess::Running || import.bytesAvailable() > 0, "the import ended first");
        if (!import.canReadLine() && !import.waitForReadyRead(30'000))
            QFAIL("no progress told");
        // Takes every waiting line, so done holds the latest count and the kill isn't late by a
        // backlog.
        while (import.canReadLine())
            done = QString::fromUtf8(import.readLine()).section(QLatin1Char(' '), 0, 0).toLongLong();
    }
    import.kill();
    // CrashExit shows that the kill came before the import could end by itself.
    QVERIFY(import.waitForFinished());
    QCOMPARE(import.exitStatus(), QProcess::CrashExit);

    // This is the first opening since the kill, so SQLite's own recovery of the file happens here.
    const Checked after = check(history);
    QCOMPARE(after.integrity, QStringLiteral("ok"));
    QCOMPARE(after.incomplete, 0);
    QCOMPARE(after.trials, OwnTrials);

    QCOMPARE(run({here, sourceFile}), 0);
    const Checked whole = check(history);
    QCOMPARE(whole.integrity, QStringLiteral("ok"));
    QCOMPARE(whole.incomplete, 0);
    QCOMPARE(whole.trials, OwnTrials + SourceTrials);
}

QTEST_GUILESS_MAIN(ImportKilledTest)
#include "tst_import_killed.moc"
