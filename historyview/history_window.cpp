#include "history_window.h"

#include "keyboard_tab.h"
#include "pairs_tab.h"
#include "practice_buttons.h"
#include "progress_chart.h"
#include "rhythm_chart.h"
#include "trials_model.h"
#include "window_placement.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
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

HistoryWindow::HistoryWindow(QWidget* parent) : QWidget(parent, Qt::Window), model_(new TrialsModel(this))
{
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(tr("История испытаний — Tastoro"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(preferredSize);

    confirm = [](QWidget* owner, const QString& question) {
        return QMessageBox::question(owner, tr("История испытаний"), question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No)
               == QMessageBox::Yes;
    };
    chooseExportFile = [](QWidget* owner, const QString& suggested) {
        return QFileDialog::getSaveFileName(owner, tr("Экспорт в CSV"), suggested, tr("Файлы CSV (*.csv)"));
    };
    buildLayout();
    updateControls();
}

void HistoryWindow::buildLayout()
{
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
    table_->setMinimumSize(200, 120);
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
    for (PracticeButtons* row : {keyboardTab_->practiceButtons(), pairsTab_->practiceButtons()})
        connect(row, &PracticeButtons::requested, this, &HistoryWindow::practiceRequested);
    for (QComboBox* period : periods_)
        connect(period, &QComboBox::currentIndexChanged, this,
                [this](int index) { setPeriod(static_cast<Period>(index)); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (keyStatsOutdated_)
            refreshKeyStats();
    });

    auto* content = new QWidget;
    exportSelected_ = makeButton(tr("&Экспорт выбранных в CSV…"), "ExportSelectedButton", content);
    exportAll_ = makeButton(tr("Экспорт &всех в CSV…"), "ExportAllButton", content);
    deleteSelected_ = makeButton(tr("&Удалить выбранные…"), "DeleteSelectedButton", content);
    deleteAll_ = makeButton(tr("Удалить в&сю историю…"), "DeleteAllButton", content);
    auto* close = makeButton(tr("&Закрыть"), "CloseButton", content);
    exportSelected_->setToolTip(tr("Ctrl+E"));
    deleteSelected_->setToolTip(tr("Delete"));
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("HistoryStatus"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(tableCaption);
    leftLayout->addWidget(table_);
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(left);
    splitter->addWidget(tabs_);
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({680, 420});
    // Two rows, so the buttons fit a window as narrow as a small screen at
    // a large scale leaves.
    auto* buttons = new QGridLayout;
    buttons->addWidget(exportSelected_, 0, 0);
    buttons->addWidget(exportAll_, 0, 1);
    buttons->addWidget(deleteSelected_, 1, 0);
    buttons->addWidget(deleteAll_, 1, 1);
    buttons->setColumnStretch(2, 1);
    buttons->addWidget(close, 1, 3);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    // Whatever does not fit the window can be scrolled to. The status line
    // stays below, always in view: its height follows its width, which
    // inside the scrolled part would make the scroll bars come and go.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("HistoryScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(scroll, 1);
    auto* statusLayout = new QVBoxLayout;
    statusLayout->setContentsMargins(style()->pixelMetric(QStyle::PM_LayoutLeftMargin), 0,
                                     style()->pixelMetric(QStyle::PM_LayoutRightMargin),
                                     style()->pixelMetric(QStyle::PM_LayoutBottomMargin));
    statusLayout->addWidget(status_);
    root->addLayout(statusLayout);

    connect(exportSelected_, &QPushButton::clicked, this, &HistoryWindow::exportSelected);
    connect(exportAll_, &QPushButton::clicked, this, &HistoryWindow::exportAll);
    connect(deleteSelected_, &QPushButton::clicked, this, &HistoryWindow::deleteSelected);
    connect(deleteAll_, &QPushButton::clicked, this, &HistoryWindow::deleteAll);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &HistoryWindow::selectionChanged);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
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
}

void HistoryWindow::placeOnScreen(QWidget* owner)
{
    const QScreen* screen = owner ? owner->screen() : this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // This window's frame is not known before it shows; the owner's, on the
    // same desktop, is the same.
    QMargins frame;
    if (owner && owner->isVisible()) {
        const QRect outer = owner->frameGeometry();
        const QRect inner = owner->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    }
    const QSize size = fittedSize(preferredSize, available, frame);
    resize(size);
    move(centredTopLeft(available, size.grownBy(frame)));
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
    return keyStatsOutdated_ || keyStatsRunning_ > 0;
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
    // Read beside the window; an earlier answer still to come is dropped.
    const int asked = ++keyStatsAsked_;
    ++keyStatsRunning_;
    emit keyStatsWanted(std::move(choice), [this, asked](std::shared_ptr<const KeyStatsResult> result) {
        --keyStatsRunning_;
        if (asked != keyStatsAsked_)
            return;
        keyboardTab_->setResult(result);
        pairsTab_->setResult(std::move(result));
    });
}

void HistoryWindow::reload()
{
    loading_ = true;
    showCount();
    emit listWanted([this](std::vector<TrialSummary> rows) { setTrials(std::move(rows)); });
}

void HistoryWindow::setTrials(std::vector<TrialSummary> trials)
{
    loading_ = false;
    progress_->setTrials(trials);
    settingRows_ = true;
    model_->setTrials(std::move(trials));
    if (model_->rowCount() > 0 && !table_->selectionModel()->hasSelection())
        table_->setCurrentIndex(model_->index(0, 0));
    settingRows_ = false;
    updateControls();
    keyStatsOutdated();
}

void HistoryWindow::addTrials(const std::vector<TrialSummary>& trials)
{
    // A list being read already holds them.
    if (loading_)
        return;
    model_->addTrials(trials);
    progress_->addTrials(trials);
    if (!table_->currentIndex().isValid() && model_->rowCount() > 0) {
        settingRows_ = true;
        table_->setCurrentIndex(model_->index(0, 0));
        settingRows_ = false;
    }
    updateControls();
    keyStatsOutdated();
}

void HistoryWindow::showRhythm(const TrialRecord& trial)
{
    rhythmPinned_ = true;
    rhythmId_ = 0;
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
    QString text = loading_ ? tr("Чтение истории…") : tr("Испытаний в истории: %1").arg(model_->rowCount());
    if (!notice_.isEmpty())
        text += QStringLiteral("\n") + notice_;
    status_->setText(text);
}

std::vector<qint64> HistoryWindow::selectedIds() const
{
    // From the ranges: with every row of a long list selected, a list of
    // its indexes would cost more than the rows themselves.
    std::vector<int> rows;
    for (const QItemSelectionRange& range : table_->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<qint64> ids;
    ids.reserve(rows.size());
    for (int row : rows)
        ids.push_back(model_->trialAt(row).id);
    return ids;
}

void HistoryWindow::selectionChanged()
{
    // A choice in the list replaces the main window's trial in the rhythm.
    if (!settingRows_)
        rhythmPinned_ = false;
    updateControls();
    if (periods_[0]->currentIndex() == Selection)
        keyStatsOutdated();
}

void HistoryWindow::updateControls()
{
    const bool selected = table_->selectionModel()->hasSelection();
    const bool idle = task_ == nullptr;
    exportSelected_->setEnabled(selected && idle);
    deleteSelected_->setEnabled(selected && idle);
    exportAll_->setEnabled(model_->rowCount() > 0 && idle);
    deleteAll_->setEnabled(model_->rowCount() > 0 && idle);
    if (!rhythmPinned_)
        showSelectedRhythm();
    showCount();
}

void HistoryWindow::showSelectedRhythm()
{
    const QItemSelectionModel* selection = table_->selectionModel();
    const QModelIndex current = table_->currentIndex();
    int row = -1;
    if (current.isValid() && selection->isRowSelected(current.row(), {}))
        row = current.row();
    else if (selection->hasSelection())
        row = selection->selection().first().top();
    if (row < 0)
        return;
    const qint64 id = model_->trialAt(row).id;
    if (id == rhythmId_)
        return;
    rhythmId_ = id;
    emit trialWanted(id, [this, id](LoadedTrial loaded) {
        // Another trial may have been chosen meanwhile.
        if (id != rhythmId_ || rhythmPinned_)
            return;
        if (loaded.damaged)
            rhythm_->setDamaged();
        else
            rhythm_->setTrial(loaded.trial);
    });
}

}  // namespace tastoro
