/*
 * Checks the destination, lets SQLite write the copy under a temporary name, then renames that
 * file to the chosen one. The connection lives in a block of its own, so it is closed before the
 * rename. When the copy or the rename fails, the temporary file is removed and `written` stays
 * false, with the reason in `detail`.
 */
#include "history_copy.h"

#include "read_connection.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tastoro {

CopyOutcome copyHistory(const QString& database, const QString& copyPath)
{
    CopyOutcome outcome;
    const QFileInfo live(database);
    const QFileInfo chosen(copyPath);
    const QString liveName = live.canonicalFilePath();
    // Canonical paths see through symbolic links, so a link to the history is refused too, as are
    // its -wal and -shm files.
    if (chosen.exists()
        && (chosen.canonicalFilePath() == liveName || chosen.canonicalFilePath() == liveName + QStringLiteral("-wal")
            || chosen.canonicalFilePath() == liveName + QStringLiteral("-shm"))) {
        outcome.detail = QCoreApplication::translate("HistoryImport", "копию нельзя записать поверх самой истории");
        return outcome;
    }
    // In the same folder, so that the rename stays within one file system. For `h.db` in process
    // 4242 the name is `.h.db.4242.part`.
    const QString temporary = chosen.absolutePath() + QStringLiteral("/.") + chosen.fileName()
                              + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    // VACUUM INTO fails on a file that already has content, such as one left by an earlier process
    // with the same id.
    QFile::remove(temporary);
    {
        ReadConnection connection(database, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"),
                                  QStringLiteral("copy"));
        if (!connection.isOpen()) {
            outcome.detail = connection.errorText();
            return outcome;
        }
        QSqlQuery query(connection.database());
        query.prepare(QStringLiteral("VACUUM INTO ?"));
        query.addBindValue(temporary);
        if (!query.exec()) {
            outcome.detail = query.lastError().text();
            QFile::remove(temporary);
            return outcome;
        }
    }
    // rename(2) takes the place of a file already there in one step.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(chosen.absoluteFilePath()).constData())
        != 0) {
        // errno is read before the removal, which could change it.
        outcome.detail = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        return outcome;
    }
    outcome.written = true;
    return outcome;
}

}  // namespace tastoro
