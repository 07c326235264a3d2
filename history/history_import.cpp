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
        query_.finish();
        return found;
    }
    QSqlError error() const { return query_.lastError(); }

private:
    QSqlQuery query_;
};

}  // namespace

ImportOutcome importHistory(const QSqlDatabase& target, const QString& sourcePath, const QString& targetProfile,
                            TaskProgress& progress)
{
    ImportOutcome outcome;
    const SourceKind kind = sourceKind(sourcePath);
    if (kind == SourceKind::Other) {
        outcome.result = ImportOutcome::Refused;
        outcome.detail = tr("файл — не история испытаний Tastoro и не CSV-файл, выгруженный Tastoro");
        return outcome;
    }
    auto failed = [&outcome](const QSqlError& error) {
        outcome.result = ImportOutcome::Failed;
        outcome.detail = error.text();
        outcome.added = 0;
        return outcome;
    };

    Transaction transaction(target);
    if (!transaction.begun())
        return failed(transaction.error());
    const ProfileResult profile = findOrCreateProfile(target, targetProfile);
    if (!profile.ok()) {
        if (profile.outcome == ProfileOutcome::EmptyName)
            return failed(QSqlError(tr("Не задано имя профиля."), {}, QSqlError::UnknownError));
        return failed(profile.error);
    }
    Seen seen(target);
    QSqlQuery insert(target);
    insert.prepare(QLatin1String(TrialInsertSql));
    QSqlError writeError;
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
        record->id = 0;
        record->profileId = profile.id;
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

std::optional<QStringList> sourceProfileNames(const QString& sourcePath, QString& why)
{
    switch (sourceKind(sourcePath)) {
    case SourceKind::HistoryFile:
        return historyFileProfiles(sourcePath, why);
    case SourceKind::Csv:
        return QStringList{QStringLiteral("основной")};
    case SourceKind::Other:
        break;
    }
    why = tr("файл — не история испытаний Tastoro и не CSV-файл, выгруженный Tastoro");
    return std::nullopt;
}

}  // namespace tastoro
