#include "history_window.h"

#include "csv_export.h"
#include "key_stats_job.h"
#include "keyboard_tab.h"
#include "pairs_tab.h"
#include "practice_buttons.h"
#include "progress_chart.h"
#include "rhythm_chart.h"
#include "trial_store.h"
#include "trials_model.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tastoro {

namespace {

QPushButton* makeButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

void addShortcut(QWidget* owner, const QKeySequence& keys, Qt::ShortcutContext context,
                 const std::function<void()>& action)
{
    auto* shortcut = new QAction(owner);
    shortcut->setShortcut(keys);
    shortcut->setShortcutContext(context);
    QObject::connect(shortcut, &QAction::triggered, owner, action);
    owner->addAction(shortcut);
}

}  // namespace

HistoryWindow::HistoryWindow(TrialStore& store, QWidget* parent) : QWidget(parent, Qt::Window), store_(store)
{
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(tr("История испытаний — Tastoro"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1180, 640);

    confirm = [](QWidget* owner, const QString& question) {
        return QMessageBox::question(owner, tr("История испытаний"), question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No)
               == QMessageBox::Yes;
    };
    chooseExportFile = [](QWidget* owner, const QString& suggested) {
        return QFileDialog::getSaveFileName(owner, tr("Экспорт в CSV"), suggested, tr("Файлы CSV (*.csv)"));
    };

    model_ = new TrialsModel([this](qint64 id) { return store_.load(id); }, this);
    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("TrialsTable"));
    table_->setAccessibleName(tr("Испытания"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setSortingEnabled(true);
    table_->sortByColumn(TrialsModel::Finished, Qt::DescendingOrder);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    const int widths[] = {150, 110, 40, 90, 100, 115};
    for (int column = 0; column < static_cast<int>(std::size(widths)); ++column)
        table_->setColumnWidth(column, widths[column]);
    auto* tableCaption = new QLabel(tr("&Испытания (новые сверху):"));
    tableCaption->setBuddy(table_);

    progress_ = new ProgressChart;
    rhythm_ = new RhythmChart;
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("HistoryTabs"));
    tabs_->addTab(progress_, tr("&Прогресс"));
    tabs_->addTab(rhythm_, tr("&Ритм"));
    for (QComboBox*& period : periods_) {
        period = new QComboBox;
        period->addItems({tr("выбранные испытания"), tr("последние 7 дней"), tr("последние 30 дней"), tr("всё время")});
        period->setCurrentIndex(Month);
        period->setAccessibleName(tr("Испытания"));
    }
    periods_[0]->setObjectName(QStringLiteral("KeyboardPeriod"));
    periods_[1]->setObjectName(QStringLiteral("PairsPeriod"));
    keyboardTab_ = new KeyboardTab(periods_[0]);
    pairsTab_ = new PairsTab(periods_[1]);
    tabs_->addTab(keyboardTab_, tr("&Клавиатура"));
    tabs_->addTab(pairsTab_, tr("&Сочетания"));
    keyStats_ = new KeyStatsJob(this);
    connect(keyStats_, &KeyStatsJob::ready, this, [this](std::shared_ptr<const KeyStatsResult> result) {
        keyboardTab_->setResult(result);
        pairsTab_->setResult(std::move(result));
    });
    for (PracticeButtons* row : {keyboardTab_->practiceButtons(), pairsTab_->practiceButtons()})
        connect(row, &PracticeButtons::requested, this, &HistoryWindow::practiceRequested);
    for (QComboBox* period : periods_)
        connect(period, &QComboBox::currentIndexChanged, this,
                [this](int index) { setPeriod(static_cast<Period>(index)); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (keyStatsOutdated_)
            refreshKeyStats();
    });

    exportSelected_ = makeButton(tr("&Экспорт выбранных в CSV…"), "ExportSelectedButton", this);
    exportAll_ = makeButton(tr("Экспорт &всех в CSV…"), "ExportAllButton", this);
    deleteSelected_ = makeButton(tr("&Удалить выбранные…"), "DeleteSelectedButton", this);
    deleteAll_ = makeButton(tr("Удалить в&сю историю…"), "DeleteAllButton", this);
    auto* close = makeButton(tr("&Закрыть"), "CloseButton", this);
    exportSelected_->setToolTip(tr("Ctrl+E"));
    deleteSelected_->setToolTip(tr("Delete"));
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("HistoryStatus"));
    status_->setWordWrap(true);

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(tableCaption);
    leftLayout->addWidget(table_);
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(left);
    splitter->addWidget(tabs_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({680, 420});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exportSelected_);
    buttons->addWidget(exportAll_);
    buttons->addStretch();
    buttons->addWidget(deleteSelected_);
    buttons->addWidget(deleteAll_);
    buttons->addWidget(close);
    auto* root = new QVBoxLayout(this);
    root->addWidget(splitter, 1);
    root->addLayout(buttons);
    root->addWidget(status_);

    connect(exportSelected_, &QPushButton::clicked, this, &HistoryWindow::exportSelected);
    connect(exportAll_, &QPushButton::clicked, this, &HistoryWindow::exportAll);
    connect(deleteSelected_, &QPushButton::clicked, this, &HistoryWindow::deleteSelected);
    connect(deleteAll_, &QPushButton::clicked, this, &HistoryWindow::deleteAll);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &HistoryWindow::selectionChanged);
    addShortcut(table_, QKeySequence::Delete, Qt::WidgetShortcut, [this] { deleteSelected(); });
    addShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_E), Qt::WindowShortcut, [this] { exportSelected(); });
    addShortcut(this, QKeySequence(Qt::Key_Escape), Qt::WindowShortcut, [this] { QWidget::close(); });
    setTabOrder(table_, tabs_);
    setTabOrder(tabs_, exportSelected_);
    setTabOrder(exportSelected_, exportAll_);
    setTabOrder(exportAll_, deleteSelected_);
    setTabOrder(deleteSelected_, deleteAll_);
    setTabOrder(deleteAll_, close);
    table_->setFocus();
    selectionChanged();
}

void HistoryWindow::setPeriod(Period period)
{
    for (QComboBox* box : periods_) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(period);
    }
    keyStatsOutdated();
}

bool HistoryWindow::keyStatsPending() const
{
    return keyStatsOutdated_ || keyStats_->running();
}

// The figures are built only while one of their tabs is shown, so opening
// the window or typing a trial never waits for them.
void HistoryWindow::keyStatsOutdated()
{
    keyStatsOutdated_ = true;
    if (tabs_->currentWidget() == keyboardTab_ || tabs_->currentWidget() == pairsTab_)
        refreshKeyStats();
}

void HistoryWindow::refreshKeyStats()
{
    if (tabs_->currentWidget() != keyboardTab_ && tabs_->currentWidget() != pairsTab_)
        return;
    keyStatsOutdated_ = false;
    KeptTrialsChoice choice;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    switch (static_cast<Period>(periods_[0]->currentIndex())) {
    case Selection:
        choice.ids = selectedIds();
        if (choice.ids.empty())
            choice.ids.push_back(-1);  // nothing chosen: no trials
        break;
    case Week:
        choice.finishedSinceUtc = now.addDays(-7).toString(Qt::ISODateWithMs);
        break;
    case Month:
        choice.finishedSinceUtc = now.addDays(-30).toString(Qt::ISODateWithMs);
        break;
    case All:
        break;
    }
    // Whatever waits to be written is read with the rest.
    store_.retry();
    keyStats_->start(store_.path(), std::move(choice));
}

void HistoryWindow::reload()
{
    std::vector<TrialSummary> trials = store_.summaries();
    progress_->setTrials(trials);
    model_->setTrials(std::move(trials));
    if (model_->rowCount() > 0 && !table_->selectionModel()->hasSelection())
        table_->setCurrentIndex(model_->index(0, 0));
    selectionChanged();
    keyStatsOutdated();
}

void HistoryWindow::showRhythm(const TrialRecord& trial)
{
    rhythm_->setTrial(trial);
    tabs_->setCurrentWidget(rhythm_);
}

void HistoryWindow::setNotice(const QString& text)
{
    notice_ = text;
    showCount();
}

void HistoryWindow::showCount()
{
    QString text = tr("Испытаний в истории: %1").arg(model_->rowCount());
    if (!notice_.isEmpty())
        text += QStringLiteral("\n") + notice_;
    status_->setText(text);
}

std::vector<qint64> HistoryWindow::selectedIds() const
{
    std::vector<qint64> ids;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        ids.push_back(model_->trialAt(index.row()).id);
    return ids;
}

void HistoryWindow::selectionChanged()
{
    const std::vector<qint64> ids = selectedIds();
    exportSelected_->setEnabled(!ids.empty());
    deleteSelected_->setEnabled(!ids.empty());
    exportAll_->setEnabled(model_->rowCount() > 0);
    deleteAll_->setEnabled(model_->rowCount() > 0);
    const QModelIndex current = table_->currentIndex();
    if (current.isValid() && table_->selectionModel()->isRowSelected(current.row(), {}))
        rhythm_->setTrial(store_.load(model_->trialAt(current.row()).id));
    else if (!ids.empty())
        rhythm_->setTrial(store_.load(ids.front()));
    if (periods_[0]->currentIndex() == Selection)
        keyStatsOutdated();
    showCount();
}

void HistoryWindow::exportSelected()
{
    exportTrials(selectedIds());
}

void HistoryWindow::exportAll()
{
    std::vector<qint64> ids;
    for (const TrialSummary& trial : model_->trials())
        ids.push_back(trial.id);
    exportTrials(std::move(ids));
}

void HistoryWindow::exportTrials(std::vector<qint64> ids)
{
    if (ids.empty())
        return;
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(QStringLiteral("tastoro-history.csv"));
    const QString path = chooseExportFile(this, suggested);
    if (path.isEmpty())
        return;
    // Oldest first, as the trials were typed.
    std::vector<TrialRecord> records;
    for (qint64 id : ids)
        if (std::optional<TrialRecord> record = store_.load(id))
            records.push_back(std::move(*record));
    std::stable_sort(records.begin(), records.end(), [](const TrialRecord& a, const TrialRecord& b) {
        return a.finishedUtc < b.finishedUtc || (a.finishedUtc == b.finishedUtc && a.id < b.id);
    });
    std::string csv = csvHeader();
    for (const TrialRecord& record : records)
        appendTrialCsv(csv, record);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(csv.data(), static_cast<qint64>(csv.size())) >= 0
        && file.commit()) {
        setNotice(tr("Экспортировано испытаний: %1, в файл %2").arg(records.size()).arg(QDir::toNativeSeparators(path)));
    } else {
        setNotice(tr("Не удалось записать %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

void HistoryWindow::deleteSelected()
{
    const std::vector<qint64> ids = selectedIds();
    if (ids.empty() || !confirm(this, tr("Удалить выбранные испытания (%1)?").arg(ids.size())))
        return;
    if (!store_.remove(ids))
        setNotice(tr("Не удалось удалить: %1").arg(store_.status().detail));
    reload();
}

void HistoryWindow::deleteAll()
{
    if (model_->rowCount() == 0
        || !confirm(this, tr("Удалить всю историю испытаний (%1)? Это нельзя отменить.").arg(model_->rowCount())))
        return;
    if (!store_.removeAll())
        setNotice(tr("Не удалось удалить: %1").arg(store_.status().detail));
    reload();
}

}  // namespace tastoro
