// The history window's import of another history and its copy for another
// machine. The import asks for the file, then for the profile its trials
// go to (the other machine's profile names first, then this history's),
// and runs with a progress dialog that can cancel it; a cancelled import
// adds nothing. The copy is written beside the window.
#include "history_window.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QInputDialog>
#include <QStandardPaths>

namespace tastoro {

QString askImportProfile(QWidget* parent, const QStringList& offered)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ImportProfileDialog"));
    dialog.setWindowTitle(QObject::tr("Импорт истории"));
    dialog.setLabelText(QObject::tr("Профиль, в который добавить испытания (можно ввести новое имя):"));
    dialog.setComboBoxItems(offered);
    dialog.setComboBoxEditable(true);
    dialog.setTextValue(offered.value(0));
    dialog.setOkButtonText(QObject::tr("Импортировать"));
    dialog.setCancelButtonText(QObject::tr("Отмена"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue().trimmed();
}

void HistoryWindow::importHistory()
{
    if (task_)
        return;
    const QString path
        = chooseImportFile(this, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (path.isEmpty())
        return;
    emit importChoicesWanted(path, [this, path](const ImportChoices& choices) {
        if (!choices.why.isEmpty()) {
            setNotice(importRefusalText(choices.why));
            return;
        }
        QStringList offered = choices.sourceProfiles;
        for (const QString& own : choices.ownProfiles)
            if (!offered.contains(own))
                offered << own;
        const QString profile = chooseImportProfile(this, offered);
        if (!profile.isEmpty())
            importInto(path, profile);
    });
}

void HistoryWindow::importInto(const QString& path, const QString& profile)
{
    if (task_)
        return;
    auto progress = std::make_shared<TaskProgress>();
    startTask(tr("Импорт истории из %1…").arg(QDir::toNativeSeparators(path)), progress);
    exporting_ = true;  // cancelled with the window, as an export is
    emit importWanted(path, profile, progress, [this](const ImportOutcome& outcome) {
        exporting_ = false;
        endTask();
        switch (outcome.result) {
        case ImportOutcome::Imported:
            setNotice(importSummaryText(outcome));
            if (outcome.added > 0)
                reload();
            break;
        case ImportOutcome::Cancelled:
            setNotice(tr("Импорт отменён: ни одно испытание не добавлено."));
            break;
        case ImportOutcome::Refused:
            setNotice(importRefusalText(outcome.detail));
            break;
        case ImportOutcome::Failed:
            setNotice(importFailureText(outcome.detail));
            break;
        }
    });
}

void HistoryWindow::saveCopy()
{
    if (task_)
        return;
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(QStringLiteral("tastoro-history-copy.sqlite"));
    const QString path = chooseCopyFile(this, suggested);
    if (path.isEmpty())
        return;
    auto progress = std::make_shared<TaskProgress>();
    startTask(tr("Копия истории в %1…").arg(QDir::toNativeSeparators(path)), progress);
    emit copyWanted(path, [this, path](const CopyOutcome& outcome) {
        endTask();
        const QString file = QDir::toNativeSeparators(path);
        setNotice(outcome.written ? tr("Копия истории сохранена в %1.").arg(file)
                                  : tr("Не удалось сохранить копию истории в %1: %2").arg(file, outcome.detail));
    });
}

}  // namespace tastoro
