// The history window's import of another history and its copy for another
// machine. The import asks for the file, then for the profile its trials
// go to (the other machine's profile names first, then this history's, or
// the file's own profiles by their names when it keeps several),
// and runs with a progress dialog that can cancel it; a cancelled import
// adds nothing. The copy is written beside the window.
#include "history_window.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace tastoro {

ImportProfiles askImportProfile(QWidget* parent, const QStringList& offered, const QStringList& sourceProfiles)
{
    // The dialog lives on the stack and owns the widgets made below, so they go with it on return;
    // the answer must be read from them before that.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ImportProfileDialog"));
    dialog.setWindowTitle(QObject::tr("Импорт истории"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(QObject::tr("Профиль, в который добавить испытания (можно ввести новое имя):"), &dialog);
    label->setWordWrap(true);
    auto* names = new QComboBox(&dialog);
    names->setObjectName(QStringLiteral("ImportProfileName"));
    names->setEditable(true);
    // NoInsert keeps a typed name in the edit line alone: Enter accepts the dialog without adding
    // an item to the box.
    names->setInsertPolicy(QComboBox::NoInsert);
    names->addItems(offered);
    // value(0) gives an empty string when nothing is offered, so an empty list needs no check
    // here.
    names->setCurrentText(offered.value(0));
    names->setAccessibleName(QObject::tr("Профиль для испытаний"));
    label->setBuddy(names);
    // A file that keeps several keyboards apart can keep them apart here too.
    QRadioButton* bySource = nullptr;
    // With one name or none in the file there is nothing to keep apart, and bySource stays null;
    // the later steps test that pointer to know whether the choice was offered.
    if (sourceProfiles.size() > 1) {
        // Both radio buttons have the dialog as their parent, so Qt makes them exclusive by
        // itself: checking one clears the other.
        auto* one = new QRadioButton(QObject::tr("Все в один профиль"), &dialog);
        one->setChecked(true);
        const QString each
            = QObject::tr("Каждое в профиль с тем же именем, что в файле (%1); недостающие будут созданы");
        bySource = new QRadioButton(each.arg(sourceProfiles.join(QStringLiteral(", "))), &dialog);
        bySource->setObjectName(QStringLiteral("ImportBySourceProfiles"));
        layout->addWidget(one);
        // toggled comes for both directions, so going back to the single profile enables the name
        // box again.
        QObject::connect(bySource, &QRadioButton::toggled, names, [names, label](bool on) {
            names->setEnabled(!on);
            label->setEnabled(!on);
        });
    }
    layout->addWidget(label);
    layout->addWidget(names);
    if (bySource)
        layout->addWidget(bySource);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QObject::tr("Импортировать"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QObject::tr("Отмена"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Without this the focus could start on a radio button, which is made ahead of the box's place
    // in the layout.
    names->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (bySource && bySource->isChecked())
        return ImportProfiles::bySourceProfiles();
    return names->currentText().trimmed();
}

// Runs in three steps: the file is chosen, the history reports which profiles it holds, and only
// then is the user asked for a profile and importInto called. An empty path or a choice of none
// ends it with no notice.
void HistoryWindow::importHistory()
{
    if (task_)
        return;
    const QString path = chooseImportFile(this, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (path.isEmpty())
        return;
    // No task is started while the choices are read, so other work may begin before this answer
    // comes; importInto therefore checks task_ once more.
    emit importChoicesWanted(path, [this, path](const ImportChoices& choices) {
        if (!choices.why.isEmpty()) {
            setNotice(importRefusalText(choices.why));
            return;
        }
        // The file's names lead, which makes its first one the dialog's default. Names already in
        // the list are skipped: file profiles A and B with own profiles B and C give A, B, C.
        QStringList offered = choices.sourceProfiles;
        for (const QString& own : choices.ownProfiles)
            if (!offered.contains(own))
                offered << own;
        // The chooseImportProfile callback takes only the parent and the offered names, so the
        // file's own names wait in this member while it runs and are cleared straight after it.
        importSources_ = choices.sourceProfiles;
        const ImportProfiles into = chooseImportProfile(this, offered);
        importSources_.clear();
        if (!into.none())
            importInto(path, into);
    });
}

void HistoryWindow::importInto(const QString& path, const ImportProfiles& into)
{
    if (task_)
        return;
    auto progress = std::make_shared<TaskProgress>();
    startTask(tr("Импорт истории из %1…").arg(QDir::toNativeSeparators(path)), progress);
    // Set before the request goes out: an answer given at once clears the flag, and setting it
    // afterwards would leave it on with no work running.
    exporting_ = true;  // cancelled with the window, as an export is
    emit importWanted(path, into, progress, [this](const ImportOutcome& outcome) {
        exporting_ = false;
        endTask();
        switch (outcome.result) {
        case ImportOutcome::Imported:
            setNotice(importSummaryText(outcome));
            // An import can succeed and add nothing; the list is then still right and is not read
            // again.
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
    // The task dialog makes busy() true until the answer comes, which keeps an export, an import
    // or another copy from starting meanwhile.
    auto progress = std::make_shared<TaskProgress>();
    startTask(tr("Копия истории в %1…").arg(QDir::toNativeSeparators(path)), progress);
    emit copyWanted(path, [this, path](const CopyOutcome& outcome) {
        endTask();
        // The two-argument arg below fills both places in one pass, so a percent sign with a digit
        // in the path is not taken for a place to fill.
        const QString file = QDir::toNativeSeparators(path);
        setNotice(outcome.written ? tr("Копия истории сохранена в %1.").arg(file)
                                  : tr("Не удалось сохранить копию истории в %1: %2").arg(file, outcome.detail));
    });
}

}  // namespace tastoro
