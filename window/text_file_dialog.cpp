/*
 * Asks the user for one existing text file and remembers its folder for the next time.
 * askForTextFile() reads the kept folder, has textDialogFolder() replace it if it is gone, runs
 * the dialog built by makeTextFileDialog() and stores the new folder only after a choice.
 */
#include "text_file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace tastoro {

QString textFolderKey()
{
    return QStringLiteral("ownText/folder");
}

QString textDialogFolder(const QString& remembered)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Tried in order of preference; a path that now names a plain file is passed over as well.
    for (const QString& folder : {remembered, documents})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

QFileDialog* makeTextFileDialog(QWidget* parent, const QString& folder)
{
    auto* dialog = new QFileDialog(parent, QStringLiteral("Выбрать свой текст"), folder,
                                   QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
    dialog->setObjectName(QStringLiteral("textFileDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

QString askForTextFile(QWidget* parent, QSettings& settings)
{
    const std::unique_ptr<QFileDialog> dialog(
        makeTextFileDialog(parent, textDialogFolder(settings.value(textFolderKey()).toString())));
    // Cancelling returns before the setting is written, so the earlier folder stays remembered.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    const QString path = dialog->selectedFiles().constFirst();
    // Only the folder is kept: choosing /texts/a.txt stores /texts.
    settings.setValue(textFolderKey(), QFileInfo(path).absolutePath());
    return path;
}

}  // namespace tastoro
