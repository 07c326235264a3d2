#include "trial_store.h"

#include "intervals_text.h"
#include "journal_text.h"
#include "schema.h"
#include "timing_step.h"
#include "replay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>

namespace tastoro {

namespace {

// SQLite's primary result codes, as Qt's driver reports them.
enum SqliteCode { Busy = 5, Locked = 6, ReadOnly = 8, Corrupt = 11, Full = 13, CantOpen = 14, NotADatabase = 26 };

int primaryCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xFF : 0;
}

bool isDamage(const QSqlError& error)
{
    const int code = primaryCode(error);
    return code == Corrupt || code == NotADatabase;
}

QString newConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tastoro-history-%1").arg(++counter);
}

}  // namespace

TrialStore::TrialStore(QString folder) : TrialStore(std::move(folder), Options{}) {}

TrialStore::TrialStore(QString folder, Options options)
    : folder_(std::move(folder)), options_(std::move(options)), connection_(newConnectionName())
{
}

TrialStore::~TrialStore()
{
    close();
}

QString TrialStore::path() const
{
    return QDir(folder_).filePath(fileName());
}

QSqlDatabase TrialStore::database() const
{
    return QSqlDatabase::database(connection_, false);
}

bool TrialStore::open()
{
    if (open_)
        return true;
    if (!QDir().mkpath(folder_) || !QFileInfo(folder_).isDir()) {
        status_ = {StoreProblem::FolderNotWritable, folder_};
        return false;
    }
    return openFile();
}

bool TrialStore::openFile()
{
    QSqlError error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(path());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options_.busyTimeoutMs));
        if (db.open()) {
            if (options_.afterOpen)
                options_.afterOpen(db);
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !query.next()) {
                error = query.lastError();
            } else if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next()) {
                error = query.lastError();
            } else if (query.value(0).toString() != QLatin1String("ok")) {
                error = QSqlError(QStringLiteral("quick_check"), query.value(0).toString(),
                                  QSqlError::ConnectionError, QString::number(Corrupt));
            } else {
                query.finish();
                // Deleted trials leave no readable trace in the file.
                query.exec(QStringLiteral("PRAGMA secure_delete = ON"));
                query.finish();
                prepareSchema(db, schemaVersion, error);
            }
        } else {
            error = db.lastError();
        }
    }
    if (!error.isValid()) {
        open_ = true;
        return true;
    }
    close();
    if (isDamage(error) && movedAside_.isEmpty() && moveAside())
        return openFile();
    return fail(QStringLiteral("open"), error);
}

void TrialStore::close()
{
    open_ = false;
    if (QSqlDatabase::contains(connection_)) {
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }
}

bool TrialStore::moveAside()
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QDir(folder_).filePath(QStringLiteral("history.damaged-%1.sqlite").arg(stamp));
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = QDir(folder_).filePath(QStringLiteral("history.damaged-%1-%2.sqlite").arg(stamp).arg(n));
    if (!QFile::rename(path(), aside))
        return false;
    // The journal files belong to the damaged file: they go with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString companion = path() + QLatin1String(suffix);
        if (QFileInfo::exists(companion))
            QFile::rename(companion, aside + QLatin1String(suffix));
    }
    movedAside_ = aside;
    return true;
}

bool TrialStore::fail(const QString& what, const QSqlError& error)
{
    StoreProblem problem = StoreProblem::Other;
    switch (primaryCode(error)) {
    case Full:
        problem = StoreProblem::DiskFull;
        break;
    case Busy:
    case Locked:
        problem = StoreProblem::Busy;
        break;
    case ReadOnly:
    case CantOpen:
        problem = StoreProblem::FolderNotWritable;
        break;
    default:
        break;
    }
    const QString text = error.text().trimmed();
    status_ = {problem, text.isEmpty() ? what : text};
    return false;
}

bool TrialStore::save(TrialRecord record)
{
    enqueue(std::move(record));
    return retry();
}

bool TrialStore::retry()
{
    if (waiting_.empty())
        return true;
    if (!open())
        return false;
    QSqlError error = writeWaiting();
    if (isDamage(error) && movedAside_.isEmpty()) {
        // Damage found only now: keep the file aside and write to a new one.
        close();
        if (!moveAside())
            return fail(QStringLiteral("save"), error);
        if (!openFile())
            return false;
        error = writeWaiting();
    }
    if (error.isValid())
        return fail(QStringLiteral("save"), error);
    waiting_.clear();
    status_ = {};
    return true;
}

QSqlError TrialStore::writeWaiting()
{
    QSqlDatabase db = database();
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return query.lastError();
    QSqlError error;
    query.prepare(QStringLiteral(
        "INSERT INTO trials (finished_utc, line, intervals_ms, ended_by, length, speed_cpm,"
        " mean_interval_s, mean_deviation_s, arrhythmia_pct, journal, step_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const TrialRecord& record : waiting_) {
        const std::optional<TrialFigures> figures =
            record.figures ? record.figures : replayFigures(record.line, record.intervalsMs);
        const TrialFigures f = figures.value_or(TrialFigures{});
        query.addBindValue(QString::fromStdString(record.finishedUtc));
        query.addBindValue(QString::fromUcs4(record.line.data(), static_cast<qsizetype>(record.line.size())));
        query.addBindValue(QString::fromStdString(intervalsText(record.intervalsMs)));
        query.addBindValue(static_cast<int>(figures ? f.end : record.end));
        query.addBindValue(figures ? QVariant(f.length) : QVariant());
        query.addBindValue(sqlNumber(f.speedCpm));
        query.addBindValue(sqlNumber(f.meanIntervalS));
        query.addBindValue(sqlNumber(f.meanDeviationS));
        query.addBindValue(sqlNumber(f.arrhythmiaPct));
        query.addBindValue(record.journal ? QVariant(QString::fromStdString(journalText(*record.journal)))
                                          : QVariant(QMetaType(QMetaType::QString)));
        query.addBindValue(static_cast<qint64>(timingStepMs(record.intervalsMs)));
        if (!query.exec()) {
            error = query.lastError();
            break;
        }
    }
    if (!error.isValid() && query.exec(QStringLiteral("COMMIT")))
        return {};
    if (!error.isValid())
        error = query.lastError();
    query.exec(QStringLiteral("ROLLBACK"));
    return error;
}

}  // namespace tastoro
