// What the user is told when the history's file cannot be used as it is:
// each time the trials go to another file, a plain sentence naming it, the
// database's own words only on a line below; the note shown by the history
// window whenever it opens; and trials still waiting at exit kept in a file
// of their own. The trials themselves are always written somewhere.
#include "form_fixture.h"

#include "history_notice.h"
#include "history_window.h"
#include "trials_model.h"
#include "windowed_history.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace tastoro;
using tastoro::testing::FormHarness;

namespace {

// Runs the statements in order on a connection of its own. Once opening or one statement fails,
// `ok &&` skips the rest and the result is false. A missing file is created by SQLite on opening,
// so a test can build one from nothing.
bool execOn(const QString& path, const QStringList& statements)
{
    bool ok = true;
    {
        // The inner scope ends the life of `db` and of its queries before removeDatabase() below,
        // because Qt warns about a connection removed while still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("notes-test"));
        db.setDatabaseName(path);
        ok = db.open();
        for (const QString& sql : statements)
            ok = ok && QSqlQuery(db).exec(sql);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("notes-test"));
    return ok;
}

// Counts the trials through plain SQL, independently of TrialStore. The result is -1 when the file
// cannot be opened or has no such table, which keeps a failure apart from an empty table's 0.
int rowsIn(const QString& path)
{
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("notes-count"));
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("SELECT count(*) FROM trials")) && query.next())
            rows = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("notes-count"));
    return rows;
}

// Types one whole trial: three characters, hence two intervals. The checks here return from this
// helper alone, so after a failure the calling test still runs on, already marked as failed.
void typeATrial(FormHarness& h)
{
    h.startTrialOn(QStringLiteral("abc"));
    // The focus moves through the event loop, so it is waited for before any key is sent.
    QTRY_VERIFY(h.edit("Edit2")->hasFocus());
    h.typeWithIntervals(QStringLiteral("abc"), {100, 300});
    QCOMPARE(h.label("Label2"), QStringLiteral("3"));
}

QString statusOf(HistoryWindow* window)
{
    return window->findChild<QLabel*>(QStringLiteral("HistoryStatus"))->text();
}

}  // namespace

class HistoryNotesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void unusableFileIsToldInAPlainSentence_data();
    void unusableFileIsToldInAPlainSentence();
    void windowOpeningOnADamagedFileSaysWhereItWent();
    void deletedDataFolderIsMadeAgainAndTold();
    void trialsWaitingAtExitAreSavedAside();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    // A subfolder of dir_, so that a test can delete it or put files next to it while dir_ itself
    // stays.
    QString folder_;
};

// Qt Test calls this before each test function and before each data row, so a file damaged by one
// row is never met by the next.
void HistoryNotesTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    folder_ = dir_->filePath(QStringLiteral("tastoro"));
    QVERIFY(QDir().mkpath(folder_));
}

void HistoryNotesTest::cleanup()
{
    dir_.reset();
}

// Each row is the SQL that builds the file, a part of the expected sentence, where the trials go,
// and the database's words. Empty details mean that the notice must be a single line.
void HistoryNotesTest::unusableFileIsToldInAPlainSentence_data()
{
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<bool>("besideIt");  // the trials go to a new file beside it
    QTest::addColumn<QString>("details");
    QTest::newRow("newer Tastoro") << QStringList{QStringLiteral(
                                                      "CREATE TABLE trials (id INTEGER PRIMARY KEY, what TEXT)"),
                                                  QStringLiteral("PRAGMA user_version = 7")}
                                   << "записан более новой версией Tastoro" << true << QString();
    // No user_version is set here, so it stays at SQLite's default of 0 and only the columns tell
    // that the table is foreign.
    QTest::newRow("another program's table")
        << QStringList{QStringLiteral("CREATE TABLE trials (id INTEGER PRIMARY KEY, subject TEXT, dose REAL)")}
        << "не история испытаний Tastoro" << true << QString();
    // Ours, but refusing every new row: the database's words, below.
    QTest::newRow("a file refusing rows")
        << QStringList{QStringLiteral("CREATE TABLE trials (id INTEGER PRIMARY KEY, finished_utc TEXT NOT NULL,"
                                      " line TEXT NOT NULL, intervals_ms TEXT NOT NULL, ended_by INTEGER NOT NULL"
                                      " DEFAULT 0, length INTEGER, speed_cpm REAL, mean_interval_s REAL,"
                                      " mean_deviation_s REAL, arrhythmia_pct REAL)"),
                       QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON trials"
                                      " BEGIN SELECT RAISE(ABORT, 'rows refused here'); END"),
                       QStringLiteral("PRAGMA user_version = 2")}
        << "История испытаний не сохраняется" << false << "rows refused here";
}

// Builds the row's file first, since the history must find it already there, then types one trial
// and checks the notice, the form and where the trial ended up.
void HistoryNotesTest::unusableFileIsToldInAPlainSentence()
{
    QFETCH(QStringList, file);
    QFETCH(QString, sentence);
    QFETCH(bool, besideIt);
    QFETCH(QString, details);
    const QString path = QDir(folder_).filePath(TrialStore::fileName());
    QVERIFY(execOn(path, file));
    auto history = std::make_shared<WindowedHistory>(folder_);
    FormHarness h(history);
    // Connected before the trial is typed, or the notice could be emitted unseen.
    QSignalSpy notices(&history->service(), &HistoryService::notice);
    typeATrial(h);
    QTRY_COMPARE(notices.size(), 1);

    const QStringList lines = notices[0][0].toString().split(QLatin1Char('\n'));
    QVERIFY2(lines[0].contains(sentence), qPrintable(lines[0]));
    QVERIFY(lines[0].endsWith(QLatin1Char('.')));
    // "refused" comes from the trigger's message in the last row, so finding it here would mean
    // that the database's words had leaked into the sentence.
    QVERIFY2(!lines[0].contains(QStringLiteral("refused")), qPrintable(lines[0]));
    QCOMPARE(lines.size(), details.isEmpty() ? 1 : 2);
    if (!details.isEmpty())
        QVERIFY(lines[1].contains(details));
    auto* shown = h.form->findChild<HistoryNotice*>(QStringLiteral("HistoryNotice"));
    QVERIFY(shown && shown->isVisible());
    if (besideIt) {
        // Saved beside the file, and the sentence names both.
        QTRY_COMPARE(history->service().waiting(), 0u);
        QVERIFY(history->service().activePath() != path);
        QCOMPARE(QFileInfo(history->service().activePath()).path(), folder_);
        QVERIFY(lines[0].contains(path));
        QVERIFY(lines[0].contains(history->service().activePath()));
        // The list has to show the one trial from the new file, and the status line has to repeat
        // the sentence already given by the notice.
        HistoryWindow* window = history->showWindow(h.form.get());
        QTRY_COMPARE(window->model()->rowCount(), 1);
        QVERIFY(statusOf(window).contains(lines[0]));
    } else {
        // The trigger rejected the row, so the trial must still be held in the queue and not
        // dropped.
        QCOMPARE(history->service().waiting(), 1u);
    }
}

void HistoryNotesTest::windowOpeningOnADamagedFileSaysWhereItWent()
{
    QFile file(QDir(folder_).filePath(TrialStore::fileName()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 35 bytes repeated 100 times make 3500, well past SQLite's 100-byte header, and the text does
    // not begin with SQLite's signature, so the file cannot be read as a database.
    file.write(QByteArray("these are my notes, not a database\n").repeated(100));
    file.close();
    auto history = std::make_shared<WindowedHistory>(folder_);
    FormHarness h(history);
    // Ctrl+H before any trial: the file is found damaged while the window
    // opens, and the window says so rather than only "0 trials".
    QTest::keyClick(h.edit("Edit1"), Qt::Key_H, Qt::ControlModifier);
    auto* window = h.form->findChild<HistoryWindow*>();
    QVERIFY(window);
    QTRY_VERIFY(statusOf(window).contains(QStringLiteral("был повреждён")));
    // The damaged file is kept under a new name in the same folder; exactly one such file shows
    // that it was set aside once.
    const QStringList aside = QDir(folder_).entryList({QStringLiteral("history.damaged-*.sqlite")});
    QCOMPARE(aside.size(), 1);
    QVERIFY(statusOf(window).contains(aside[0]));

    // Closed and opened again, it still shows the latest note.
    window->close();
    // `window` is read again below without taking the returned pointer, so this relies on close()
    // hiding the window and on showWindow() reusing it.
    history->showWindow(h.form.get());
    QVERIFY(statusOf(window).contains(aside[0]));
}

void HistoryNotesTest::deletedDataFolderIsMadeAgainAndTold()
{
    auto history = std::make_shared<WindowedHistory>(folder_);
    FormHarness h(history);
    HistoryWindow* window = history->showWindow(h.form.get());
    // Showing the history window may take the activation from the form, and Edit2 can only have
    // the focus in an active window.
    h.form->activateWindow();
    typeATrial(h);
    // Waits until the first trial is listed, so that the folder is deleted after that trial was
    // stored.
    QTRY_COMPARE(window->model()->rowCount(), 1);
    QVERIFY(QDir(folder_).removeRecursively());

    // Created only now, so that the single notice expected below belongs to the deletion.
    QSignalSpy notices(&history->service(), &HistoryService::notice);
    h.form->activateWindow();
    typeATrial(h);
    QTRY_COMPARE(notices.size(), 1);
    QVERIFY(notices[0][0].toString().contains(QStringLiteral("была удалена")));
    QVERIFY(notices[0][0].toString().contains(folder_));
    // The new file holds the new trial; the list shows that file.
    QTRY_VERIFY(QFileInfo::exists(history->service().path()));
    QTRY_COMPARE(history->service().waiting(), 0u);
    QTRY_COMPARE(window->model()->rowCount(), 1);
    // A second store reads the folder from disk. It finds one trial, not two, because the first
    // went with the deleted folder.
    TrialStore reader(folder_);
    QCOMPARE(reader.summaries().size(), 1u);
}

void HistoryNotesTest::trialsWaitingAtExitAreSavedAside()
{
    // A file where the data folder should be: the trials can only wait.
    const QString blocker = dir_->filePath(QStringLiteral("blocked"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString temp = dir_->filePath(QStringLiteral("temp"));
    QVERIFY(QDir().mkpath(temp));
    const QByteArray tempBefore = qgetenv("TMPDIR");
    // On Unix, Qt takes its temporary folder from TMPDIR. Pointing it at an empty folder lets the
    // test count what is saved there; the variable belongs to the whole process, so it is put back
    // afterwards.
    qputenv("TMPDIR", temp.toUtf8());
    {
        auto history = std::make_shared<WindowedHistory>(blocker + QStringLiteral("/tastoro"));
        FormHarness h(history);
        typeATrial(h);
        // Waits for the failed write to end with the trial still queued; only then is there
        // something to save at exit.
        QTRY_VERIFY(!history->service().writing() && history->service().waiting() == 1u);
        h.form.reset();
        // Has to be registered before the scope ends, where `h` and then `history` are destroyed.
        // It also fails the test if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Испытания, которые не удалось")));
    }
    qputenv("TMPDIR", tempBefore);
    const QStringList saved = QDir(temp).entryList({QStringLiteral("history.saved-*.sqlite")});
    QCOMPARE(saved.size(), 1);
    // The saved file must really hold the waiting trial, not merely exist.
    QCOMPARE(rowsIn(QDir(temp).filePath(saved[0])), 1);
}

QTEST_MAIN(HistoryNotesTest)
#include "tst_history_notes.moc"
