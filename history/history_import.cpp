/*
 * Merges the trials of another history or a CSV file into the open one. importHistory() tells the
 * kind of file, opens a transaction and lets the matching reader push trial after trial into a
 * sink, which looks each up with Seen, finds its profile through TargetProfiles and inserts it.
 * Both helpers work on the target connection, inside that transaction. What stopped the reading is
 * worked out afterwards from the reader's result, the kept write error and the cancel flag, and
 * only then is the transaction committed. The remaining functions word the outcome and list a
 * file's profiles.
 */
#include "history_import.h"

#include "import_source.h"
#include "intervals_text.h"
#include "profiles_table.h"
#include "transaction.h"
#include "trial_row.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <unordered_map>

namespace tastoro {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("HistoryImport", text);
}

// Whether the history already holds the trial: looked up by its finish
// time, which the history keeps an index of, then compared whole.
class Seen {
public:
    explicit Seen(const QSqlDatabase& db) : query_(db)
    {
        query_.setForwardOnly(true);
        query_.prepare(QStringLiteral("SELECT line, intervals_ms FROM trials WHERE finished_utc = ?"));
    }

    // Returns nothing when the query fails, and error() then has the reason. It reads on the
    // connection that inserts, so a trial that occurs twice in the source is found the second time
    // and counted as already there. Different trials may share a finish time, so rows are compared
    // until one matches in both line and intervals.
    std::optional<bool> contains(const TrialRecord& record)
    {
        query_.addBindValue(QString::fromStdString(record.finishedUtc));
        if (!query_.exec())
            return std::nullopt;
        const QString line = QString::fromUcs4(record.line.data(), static_cast<qsizetype>(record.line.size()));
        const QString intervals = QString::fromStdString(intervalsText(record.intervalsMs));
        bool found = false;
        while (!found && query_.next())
            found = query_.value(0).toString() == line && query_.value(1).toString() == intervals;
        // A match ends the loop with rows possibly left, so the statement is released before the
        // next trial is bound.
        query_.finish();
        return found;
    }
    QSqlError error() const { return query_.lastError(); }

private:
    QSqlQuery query_;
};

// The profile here each imported trial goes to, by its profile in the
// file: the one chosen, or the one of the same name; made inside the
// import's transaction the first time it is wanted, so a cancelled import
// makes none.
class TargetProfiles {
public:
    // Keeps references to `db` and `into`, so both have to outlive this object.
    TargetProfiles(const QSqlDatabase& db, const ImportProfiles& into, std::vector<SourceProfile> source)
        : db_(db), into_(into), source_(std::move(source))
    {}

    // With one chosen name, all trials share the key 0. By source, each id has its own key: a
    // thousand trials of profile 3 cost one call of findOrCreateProfile(), and the rest are
    // answered from the map. A failure is not remembered there, only in the error.
    std::optional<qint64> idFor(qint64 sourceId)
    {
        const qint64 key = into_.bySource ? sourceId : 0;
        if (const auto known = ids_.find(key); known != ids_.end())
            return known->second;
        const ProfileResult profile = findOrCreateProfile(db_, nameFor(sourceId));
        if (!profile.ok()) {
            // An empty name has no database error behind it, so one is made. Its type,
            // UnknownError, makes isValid() true, which importHistory() needs to notice that the
            // sink stopped on an error.
            error_ = profile.outcome == ProfileOutcome::EmptyName
                         ? QSqlError(tr("Не задано имя профиля."), {}, QSqlError::UnknownError)
                         : profile.error;
            return std::nullopt;
        }
        ids_.emplace(key, profile.id);
        return profile.id;
    }
    QSqlError error() const { return error_; }

private:
    // A trial of a profile the file does not name (a file edited by hand)
    // goes with the file's first profile.
    QString nameFor(qint64 sourceId) const
    {
        if (!into_.bySource)
            return into_.name;
        for (const SourceProfile& profile : source_)
            if (profile.id == sourceId)
                return profile.name;
        return source_.empty() ? QStringLiteral("основной") : source_.front().name;
    }

    const QSqlDatabase& db_;
    const ImportProfiles& into_;
    std::vector<SourceProfile> source_;
    std::unordered_map<qint64, qint64> ids_;
    QSqlError error_;
};

}  // namespace

ImportOutcome importHistory(const QSqlDatabase& target, const QString& sourcePath, const ImportProfiles& into,
                            TaskProgress& progress)
{
    ImportOutcome outcome;
    const SourceKind kind = sourceKind(sourcePath);
    if (kind == SourceKind::Other) {
        outcome.result = ImportOutcome::Refused;
        outcome.detail = tr("файл — не история испытаний Tastoro и не CSV-файл, выгруженный Tastoro");
        return outcome;
    }
    // Nothing added so far is committed on this path, so the count goes back to zero.
    auto failed = [&outcome](const QSqlError& error) {
        outcome.result = ImportOutcome::Failed;
        outcome.detail = error.text();
        outcome.added = 0;
        return outcome;
    };

    // The file's own profiles are read before the transaction, on a
    // connection of their own; a file they cannot be read from is refused
    // by the reading below.
    std::vector<SourceProfile> sourceNames;
    if (into.bySource) {
        QString why;
        sourceNames = sourceProfiles(sourcePath, why).value_or(std::vector<SourceProfile>{});
    }

    Transaction transaction(target);
    if (!transaction.begun())
        return failed(transaction.error());
    TargetProfiles profiles(target, into, std::move(sourceNames));
    // A single chosen profile is resolved before any trial is read, so an empty name fails at
    // once.
    if (!into.bySource && !profiles.idFor(0))
        return failed(profiles.error());
    Seen seen(target);
    QSqlQuery insert(target);
    insert.prepare(QLatin1String(TrialInsertSql));
    QSqlError writeError;
    // Takes one trial from the reader, or nothing for one that had to be left out. It returns
    // false on cancelling or a database error, and true otherwise, also for trials refused or
    // already there. The error is kept in `writeError`, apart from the reader's own result, so
    // that it is reported as a failure of the history and not of the file.
    const TrialSink sink = [&](std::optional<TrialRecord> record) {
        if (progress.cancelled)
            return false;
        if (!record) {
            ++outcome.refused;
            return true;
        }
        const std::optional<bool> there = seen.contains(*record);
        if (!there) {
            writeError = seen.error();
            return false;
        }
        if (*there) {
            ++outcome.alreadyThere;
            return true;
        }
        const std::optional<qint64> profile = profiles.idFor(record->profileId);
        if (!profile) {
            writeError = profiles.error();
            return false;
        }
        // The row id and profile id belong to the source file and mean nothing here, so the first
        // is cleared and the second replaced. The figures that came with the trial are dropped as
        // well.
        record->id = 0;
        record->profileId = *profile;
        record->figures.reset();
        bindTrialInsert(insert, *record);
        if (!insert.exec()) {
            writeError = insert.lastError();
            return false;
        }
        ++outcome.added;
        return true;
    };
    const SourceRead read = kind == SourceKind::HistoryFile ? readHistoryFile(sourcePath, progress, sink)
                                                            : readCsvFile(sourcePath, progress, sink);
    outcome.badRows = read.badRows;
    // The order matters: a refused file wipes the counts gathered so far, a database error comes
    // next, then cancelling, and the commit is reached only past all three. Cancelling after the
    // last trial therefore still discards the import if it is seen here.
    if (read.refused) {
        outcome = ImportOutcome{};
        outcome.result = ImportOutcome::Refused;
        outcome.detail = read.why;
        return outcome;
    }
    if (writeError.isValid())
        return failed(writeError);
    if (progress.cancelled) {
        outcome.result = ImportOutcome::Cancelled;
        outcome.added = 0;
        return outcome;
    }
    if (!transaction.commit())
        return failed(transaction.error());
    return outcome;
}

// The L in the markers asks for digits grouped as the locale does. The arguments are numbers and
// cannot bring in a marker of their own, so the calls to arg() can be chained.
QString importSummaryText(const ImportOutcome& outcome)
{
    QString text = tr("Добавлено: %L1, уже было: %L2, отклонено: %L3.")
                       .arg(outcome.added)
                       .arg(outcome.alreadyThere)
                       .arg(outcome.refused);
    if (outcome.badRows > 0)
        text += QLatin1Char(' ') + tr("Строк CSV с ошибками: %L1; испытания с ними не добавлены.").arg(outcome.badRows);
    return text;
}

QString importRefusalText(const QString& why)
{
    return tr("Файл не импортирован: %1. История не изменена.").arg(why);
}

QString importFailureText(const QString& detail)
{
    return tr("Импорт не удался, история не изменена.") + QLatin1Char('\n') + detail;
}

// A CSV file has no profiles of its own, so it is given one, with id 1. A file of neither kind
// leaves the switch and gets its reason in `why`.
std::optional<std::vector<SourceProfile>> sourceProfiles(const QString& sourcePath, QString& why)
{
    switch (sourceKind(sourcePath)) {
    case SourceKind::HistoryFile:
        return historyFileProfiles(sourcePath, why);
    case SourceKind::Csv:
        return std::vector<SourceProfile>{{1, QStringLiteral("основной")}};
    case SourceKind::Other:
        break;
    }
    why = tr("файл — не история испытаний Tastoro и не CSV-файл, выгруженный Tastoro");
    return std::nullopt;
}

std::optional<QStringList> sourceProfileNames(const QString& sourcePath, QString& why)
{
    const std::optional<std::vector<SourceProfile>> profiles = sourceProfiles(sourcePath, why);
    if (!profiles)
        return std::nullopt;
    QStringList names;
    for (const SourceProfile& profile : *profiles)
        names << profile.name;
    return names;
}

}  // namespace tastoro
