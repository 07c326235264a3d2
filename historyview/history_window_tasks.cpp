// The history window's long work: export to CSV and deletion, asked of the
// history, each with a progress dialog that can cancel it. The dialog holds
// up the history window only; typing in the main window goes on.
#include "history_window.h"

#include "figure_texts.h"
#include "progress_chart.h"
#include "trials_model.h"

#include <QComboBox>
#include <QDir>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTimer>

#include <unordered_set>

namespace tastoro {

namespace {

// The bar counts in thousandths of the work and not in trials, because the totals are 64-bit and
// the dialog takes an int.
constexpr int ProgressSteps = 1000;

}  // namespace

// An export still running stops at its next row and leaves no file; its
// answer finds no window.
HistoryWindow::~HistoryWindow()
{
    // Imports set this flag too and stop the same way. It is set only after startTask has stored
    // taskProgress_, so the pointer is not null here. A running deletion does not set it and is
    // left to go on.
    if (exporting_)
        taskProgress_->cancelled = true;
}

// Opens the dialog for one piece of work and remembers both. The caller must have checked that
// task_ is null, since the old dialog and progress would be overwritten here. Cancelling only
// raises the flag in the shared progress; the window stays busy until the answer arrives and calls
// endTask.
QProgressDialog* HistoryWindow::startTask(const QString& label, const std::shared_ptr<TaskProgress>& progress)
{
    taskProgress_ = progress;
    auto* dialog = new QProgressDialog(label, tr("Отмена"), 0, ProgressSteps, this);
    dialog->setObjectName(QStringLiteral("HistoryProgress"));
    dialog->setWindowTitle(tr("История испытаний"));
    dialog->setWindowModality(Qt::WindowModal);
    // Left on, these two would reset and hide the dialog once the bar reached its maximum, though
    // the answer may still be on its way. endTask alone takes the dialog down.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    // Work that ends sooner than this never flashes a dialog.
    dialog->setMinimumDuration(progressAfterMs);
    // The cancel button, and Escape, which closes the dialog without it.
    connect(dialog, &QProgressDialog::canceled, this, [progress] { progress->cancelled = true; });
    connect(dialog, &QDialog::rejected, this, [progress] { progress->cancelled = true; });
    // The bar is read from the shared counters ten times a second. The timer is the dialog's
    // child, so polling stops when the dialog is deleted.
    auto* poll = new QTimer(dialog);
    connect(poll, &QTimer::timeout, dialog, [dialog, progress] {
        // Read once, so the test, the limit and the division use the same number. While the total
        // is 0 the bar stays where it is; 250 done of 2000 gives step 125.
        const qint64 total = progress->total;
        if (total > 0 && !dialog->wasCanceled())
            dialog->setValue(static_cast<int>(ProgressSteps * std::min<qint64>(progress->done, total) / total));
    });
    poll->start(100);
    // Starts the clock after which the dialog shows.
    dialog->setValue(0);
    task_ = dialog;
    updateControls();
    return dialog;
}

void HistoryWindow::endTask()
{
    // Deleted later, not at once, because the answer may arrive while an event of the dialog is
    // still being handled.
    if (task_)
        task_->deleteLater();
    // The QPointer would clear itself only when the dialog is really deleted; clearing it here
    // makes busy() false for the code that follows.
    task_ = nullptr;
    updateControls();
}

void HistoryWindow::exportSelected()
{
    const std::vector<qint64> ids = selectedIds();
    if (!ids.empty())
        exportTrials(ids);
}

void HistoryWindow::exportAll()
{
    if (model_->rowCount() > 0)
        exportTrials(listedIds());
}

// No value stands for the whole history, a list for the shown profile's trials as the model holds
// them now.
TrialIds HistoryWindow::listedIds() const
{
    if (!shownProfile_)
        return std::nullopt;
    std::vector<qint64> ids;
    ids.reserve(model_->trials().size());
    for (const TrialSummary& trial : model_->trials())
        ids.push_back(trial.id);
    return ids;
}

void HistoryWindow::exportTrials(TrialIds ids)
{
    if (task_)
        return;
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(QStringLiteral("tastoro-history.csv"));
    const QString path = chooseExportFile(this, suggested);
    if (path.isEmpty())
        return;
    auto progress = std::make_shared<TaskProgress>();
    // Taken before ids is moved into the request below. Without a list the whole history is meant,
    // and the number of rows serves as the total.
    progress->total = ids ? static_cast<qint64>(ids->size()) : model_->rowCount();
    startTask(tr("Экспорт испытаний в %1…").arg(QDir::toNativeSeparators(path)), progress);
    exporting_ = true;
    emit exportWanted(std::move(ids), path, progress,
                      [this, path](const ExportOutcome& outcome) { exported(path, outcome); });
}

void HistoryWindow::exported(const QString& path, const ExportOutcome& outcome)
{
    // The flag and the dialog go first, so the window is free again before the result is told.
    exporting_ = false;
    endTask();
    const QString file = QDir::toNativeSeparators(path);
    switch (outcome.result) {
    case ExportOutcome::Written: {
        QString text = tr("Экспортировано испытаний: %1, в файл %2").arg(countText(outcome.exported), file);
        if (outcome.damaged > 0)
            text += QLatin1Char('\n')
                    + tr("Не экспортированы повреждённые записи: %1; их числа выходят за пределы возможного.")
                          .arg(countText(outcome.damaged));
        setNotice(text);
        break;
    }
    case ExportOutcome::Cancelled:
        setNotice(tr("Экспорт отменён; файл %1 не записан.").arg(file));
        break;
    case ExportOutcome::WriteFailed:
        setNotice(tr("Не удалось записать %1: %2").arg(file, outcome.detail));
        break;
    case ExportOutcome::ReadFailed:
        setNotice(tr("Не удалось прочитать историю для экспорта.") + QLatin1Char('\n') + outcome.detail);
        break;
    }
}

void HistoryWindow::deleteSelected()
{
    const std::vector<qint64> ids = selectedIds();
    // The question comes last in the condition, so it is not asked when nothing is selected or
    // other work runs.
    if (ids.empty() || task_
        || !confirm(this, tr("Удалить выбранные испытания (%1)?").arg(countText(static_cast<long long>(ids.size())))))
        return;
    removeTrials(ids);
}

void HistoryWindow::deleteAll()
{
    if (model_->rowCount() == 0 || task_)
        return;
    const QString question
        = shownProfile_
              ? tr("Удалить все испытания профиля «%1» (%2)? Это нельзя отменить.")
                    .arg(profile_->currentText(), countText(model_->rowCount()))
              : tr("Удалить всю историю испытаний (%1)? Это нельзя отменить.").arg(countText(model_->rowCount()));
    if (!confirm(this, question))
        return;
    removeTrials(listedIds());
}

// Expects its callers to have checked task_ and turned away an empty choice, as deleteSelected and
// deleteAll do.
void HistoryWindow::removeTrials(TrialIds ids)
{
    auto progress = std::make_shared<TaskProgress>();
    startTask(tr("Удаление испытаний…"), progress);
    // The ids are copied before they are moved into the request, to take the same rows out of the
    // model later. An empty set here means the whole history, and the model is then emptied.
    std::unordered_set<qint64> gone;
    if (ids)
        gone.insert(ids->begin(), ids->end());
    emit removeWanted(std::move(ids), progress, [this, gone = std::move(gone), progress](const RemoveOutcome& outcome) {
        endTask();
        // The outcome is tested before the cancel flag: a cancel pressed too late to stop the
        // deletion must still take the rows away.
        if (outcome.deleted) {
            if (gone.empty())
                model_->setTrials({});
            else
                model_->removeTrials(gone);
            fitOnBeatColumn();
            // The chart is given what the model holds after the removal, so this has to follow it.
            progress_->setTrials(model_->trials());
            updateControls();
            daysOutdated();
        } else if (progress->cancelled) {
            setNotice(tr("Удаление отменено: ни одно испытание не удалено."));
        } else {
            setNotice(tr("Не удалось удалить испытания.") + QLatin1Char('\n') + outcome.detail);
        }
    });
}

}  // namespace tastoro
