/*
 * Shows the kept trials in a sortable list beside tabs of charts and figures, with buttons to
 * export, import, copy and delete them. Lists, single trials, key figures, practice days and
 * profiles are asked for through signals that carry a callback for the answer. A list passes
 * through setTrials, which prepares it beside the window, to showList, which fills the model and
 * the chart and marks the figures outdated. Counters or the id asked for let late answers be
 * dropped, and loading_, settingRows_ and rhythmPinned_ tell the window's own changes from the
 * user's. buildLayout must run before anything else touches the widgets.
 */
#include "history_window.h"

#include "days_tab.h"
#include "figure_texts.h"
#include "keyboard_tab.h"
#include "pairs_tab.h"
#include "practice_buttons.h"
#include "progress_chart.h"
#include "rhythm_chart.h"
#include "run_beside.h"
#include "table_columns.h"
#include "trials_model.h"
#include "window_placement.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tastoro {

namespace {

// The object name is a fixed identifier that does not change with the translated caption. The
// parent owns the button.
QPushButton* makeButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// An action answers its shortcut only once a widget holds it, hence addAction at the end. The
// context decides where the keys work: in that widget alone, or in its whole window. The owner is
// both parent and receiver, so the action and its connection end with it.
void addShortcut(QWidget* owner, const QKeySequence& keys, Qt::ShortcutContext context,
                 const std::function<void()>& action)
{
    auto* shortcut = new QAction(owner);
    shortcut->setShortcut(keys);
    shortcut->setShortcutContext(context);
    QObject::connect(shortcut, &QAction::triggered, owner, action);
    owner->addAction(shortcut);
}

// A splitter whose handle can be seen: a groove with a grip of dots, and
// the sizing cursor and a tooltip when pointed at.
class GripHandle : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    // The groove stops 4 pixels short of both ends. The seven dots sit 6 pixels apart around the
    // centre, so the outer ones are 18 pixels above and below it. The drawing is upright, which
    // suits a splitter whose panes lie side by side.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor dark = palette().color(QPalette::Mid);
        const QPointF centre = QRectF(rect()).center();
        painter.setPen(QPen(palette().color(QPalette::Midlight), 1));
        painter.drawLine(QPointF(centre.x(), 4), QPointF(centre.x(), height() - 4));
        painter.setPen(Qt::NoPen);
        painter.setBrush(dark);
        for (int dot = -3; dot <= 3; ++dot)
            painter.drawEllipse(QPointF(centre.x(), centre.y() + dot * 6), 1.6, 1.6);
    }
};

// QSplitter calls createHandle itself when it needs a handle for a pane, so overriding it is
// enough to put the visible grip in place. The splitter is the handle's parent and owns it.
class GripSplitter : public QSplitter {
public:
    using QSplitter::QSplitter;

protected:
    QSplitterHandle* createHandle() override
    {
        auto* handle = new GripHandle(orientation(), this);
        handle->setToolTip(QSplitter::tr("Перетащите, чтобы изменить ширину"));
        return handle;
    }
};

}  // namespace

// The model comes first because buildLayout hands it to the table and connects to the selection
// model that results. updateControls comes last because it reads the table, the buttons and the
// status line. No trials are asked for here; rows arrive after reload or showProfile.
HistoryWindow::HistoryWindow(QWidget* parent) : QWidget(parent, Qt::Window), model_(new TrialsModel(this))
{
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(tr("История испытаний — Tastoro"));
    // Closing only hides the window, so its rows, column widths and chosen period are still there
    // when it is shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(preferredSize);

    // The dialogs are reached through callable members, so the code that uses them does not depend
    // on a real message box or file dialog. The preset answer here is No, so pressing Enter at
    // once does not confirm.
    confirm = [](QWidget* owner, const QString& question) {
        return QMessageBox::question(owner, tr("История испытаний"), question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No)
               == QMessageBox::Yes;
    };
    // Cancelling the dialog gives an empty string, as it does for the import and copy choosers
    // below.
    chooseExportFile = [](QWidget* owner, const QString& suggested) {
        return QFileDialog::getSaveFileName(owner, tr("Экспорт в CSV"), suggested, tr("Файлы CSV (*.csv)"));
    };
    chooseImportFile = [](QWidget* owner, const QString& folder) {
        return QFileDialog::getOpenFileName(owner, tr("Импорт истории"), folder,
                                            tr("История Tastoro или CSV (*.sqlite *.csv);;Все файлы (*)"));
    };
    chooseCopyFile = [](QWidget* owner, const QString& suggested) {
        return QFileDialog::getSaveFileName(owner, tr("Сохранить копию истории"), suggested,
                                            tr("История Tastoro (*.sqlite)"));
    };
    // Captures the window because importSources_ is read when the question is asked, not when this
    // is set up.
    chooseImportProfile = [this](QWidget* owner, const QStringList& offered) {
        return askImportProfile(owner, offered, importSources_);
    };
    buildLayout();
    updateControls();
}

// Builds the widgets, then the panes, then the connections. Widgets made without a parent get one
// when a layout, tab widget, splitter or scroll area takes them in. The starting choices are made
// before their signals are connected, so building the window sets off no counting.
void HistoryWindow::buildLayout()
{
    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("TrialsTable"));
    table_->setAccessibleName(tr("Испытания"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setSortingEnabled(true);
    // Switching sorting on sorts at once by whatever the header indicates; this call then puts the
    // newest trials first, as the caption over the list promises.
    table_->sortByColumn(TrialsModel::Finished, Qt::DescendingOrder);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // Fixed rows are not measured by their contents, which matters with a list of many thousands.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setMinimumSize(200, 120);
    // Columns are fitted to their first rows, not to a list of thousands.
    table_->horizontalHeader()->setResizeContentsPrecision(50);
    widenSortedColumn(table_->horizontalHeader());
    auto* tableCaption = new QLabel(tr("&Испытания (новые сверху):"));
    tableCaption->setBuddy(table_);
    profile_ = new QComboBox;
    profile_->setObjectName(QStringLiteral("HistoryProfile"));
    profile_->setAccessibleName(tr("Профиль клавиатуры"));
    profile_->setToolTip(tr("Испытания какого профиля клавиатуры показаны в списке и на вкладках"));
    profile_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* profileCaption = new QLabel(tr("П&рофиль:"));
    profileCaption->setBuddy(profile_);
    // activated is sent for the user's choice, not when code sets the index. Item data 0 is the
    // entry for all profiles and becomes an empty filter; data 3, for example, becomes a filter on
    // profile 3.
    connect(profile_, &QComboBox::activated, this, [this](int index) {
        const qint64 id = profile_->itemData(index).toLongLong();
        showProfile(id > 0 ? ProfileFilter(id) : std::nullopt);
    });

    progress_ = new ProgressChart;
    rhythm_ = new RhythmChart;
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("HistoryTabs"));
    tabs_->addTab(progress_, tr("&Прогресс"));
    tabs_->addTab(rhythm_, tr("&Ритм"));
    period_ = new QComboBox;
    period_->setObjectName(QStringLiteral("HistoryPeriod"));
    // The order of these entries must match the values of Period: an index is cast to Period when
    // the box changes, and a Period is used as an index in setPeriod.
    period_->addItems({tr("выбранные испытания"), tr("последние 7 дней"), tr("последние 30 дней"), tr("всё время")});
    period_->setCurrentIndex(Month);
    period_->setAccessibleName(tr("Испытания"));
    period_->setToolTip(tr("Из каких испытаний считаются вкладки «Клавиатура» и «Сочетания»"));
    auto* periodCaption = new QLabel(tr("&За:"));
    periodCaption->setBuddy(period_);
    counting_ = new QLabel(tr("Считается…"));
    counting_->setObjectName(QStringLiteral("KeyStatsCounting"));
    counting_->setVisible(false);
    keyboardTab_ = new KeyboardTab;
    pairsTab_ = new PairsTab;
    tabs_->addTab(keyboardTab_, tr("&Клавиатура"));
    tabs_->addTab(pairsTab_, tr("&Сочетания"));
    daysTab_ = new DaysTab;
    tabs_->addTab(daysTab_, tr("&Дни"));
    // The coach's switch while the rhythm is shown, and the choice of the
    // progress chart's series while it is, at the tab bar's corner: each
    // chart keeps its whole tab.
    coach_ = new QCheckBox(tr("Ритм-тренер"));
    coach_->setObjectName(QStringLiteral("CoachBox"));
    coach_->setAccessibleName(tr("Ритм-тренер: бит для набора"));
    coach_->setToolTip(tr("Бит для набора (Ctrl+B в главном окне)"));
    // clicked comes from the user alone. setCoachOn uses setChecked, which does not send it, so
    // setting the box to the coach's state is not reported back as a new switch.
    connect(coach_, &QCheckBox::clicked, this, &HistoryWindow::coachSwitched);
    auto* progressShown = new QComboBox;
    progressShown->setObjectName(QStringLiteral("ProgressShown"));
    progressShown->addItems({tr("скорость и аритмия"), tr("темп и доля в такт")});
    progressShown->setAccessibleName(tr("Что показывает график прогресса"));
    progressShown->setToolTip(tr("Темп и доля в такт — испытаний, набранных с ритм-тренером"));
    connect(progressShown, &QComboBox::currentIndexChanged, this, [this](int index) {
        progress_->setShown(index == 1 ? ProgressChart::Shown::Coach : ProgressChart::Shown::Figures);
    });
    auto* progressCaption = new QLabel(tr("&График:"));
    progressCaption->setBuddy(progressShown);
    auto* corner = new QWidget;
    auto* cornerRow = new QHBoxLayout(corner);
    cornerRow->setContentsMargins(0, 0, 0, 0);
    cornerRow->addWidget(progressCaption);
    cornerRow->addWidget(progressShown);
    cornerRow->addWidget(coach_);
    tabs_->setCornerWidget(corner, Qt::TopRightCorner);
    // The lambda outlives this function, so it holds copies of the two local pointers rather than
    // references to them.
    const auto showCorner = [this, progressCaption, progressShown] {
        coach_->setVisible(tabs_->currentWidget() == rhythm_);
        progressCaption->setVisible(tabs_->currentWidget() == progress_);
        progressShown->setVisible(tabs_->currentWidget() == progress_);
    };
    connect(tabs_, &QTabWidget::currentChanged, this, showCorner);
    // Run once by hand, since the first tab became current before the connection above existed.
    showCorner();
    for (PracticeButtons* row : {keyboardTab_->practiceButtons(), pairsTab_->practiceButtons()})
        connect(row, &PracticeButtons::requested, this, &HistoryWindow::practiceRequested);
    connect(keyboardTab_, &KeyboardTab::drillRequested, this, &HistoryWindow::drillRequested);
    connect(pairsTab_, &PairsTab::drillRequested, this, &HistoryWindow::drillRequested);
    // The user's choice takes the same path as a call to setPeriod from code. The index is set a
    // second time there, with signals blocked, so this does not loop.
    connect(period_, &QComboBox::currentIndexChanged, this,
            [this](int index) { setPeriod(static_cast<Period>(index)); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this, periodCaption] {
        // The period chooses the trials of those two tabs alone.
        for (QWidget* w : {static_cast<QWidget*>(periodCaption), static_cast<QWidget*>(period_)})
            w->setEnabled(figuresTabShown());
        // Catches up on figures that went out of date while hidden. On a tab without figures
        // refreshKeyStats returns before clearing the flag, so the work stays due.
        if (keyStatsOutdated_)
            refreshKeyStats();
        if (tabs_->currentWidget() == daysTab_) {
            if (daysOutdated_)
                refreshDays();
            else
                daysTab_->setGoal(dailyGoal ? dailyGoal() : 0);
        }
    });

    auto* content = new QWidget;
    exportSelected_ = makeButton(tr("&Экспорт выбранных в CSV…"), "ExportSelectedButton", content);
    exportAll_ = makeButton(tr("Экспорт &всех в CSV…"), "ExportAllButton", content);
    deleteSelected_ = makeButton(tr("&Удалить выбранные…"), "DeleteSelectedButton", content);
    deleteAll_ = makeButton(tr("Удалить в&сю историю…"), "DeleteAllButton", content);
    import_ = makeButton(tr("&Импорт истории…"), "ImportButton", content);
    copy_ = makeButton(tr("Сохранить &копию истории…"), "CopyButton", content);
    auto* close = makeButton(tr("&Закрыть"), "CloseButton", content);
    import_->setToolTip(tr("Ctrl+I"));
    copy_->setToolTip(tr("Ctrl+S"));
    import_->setAccessibleName(tr("Импорт истории"));
    copy_->setAccessibleName(tr("Сохранить копию истории"));
    exportSelected_->setToolTip(tr("Ctrl+E"));
    deleteSelected_->setToolTip(tr("Delete"));
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("HistoryStatus"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* profileRow = new QHBoxLayout;
    profileRow->addWidget(profileCaption);
    profileRow->addWidget(profile_);
    profileRow->addStretch();
    leftLayout->addLayout(profileRow);
    leftLayout->addWidget(tableCaption);
    leftLayout->addWidget(table_);
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(periodCaption);
    periodRow->addWidget(period_);
    periodRow->addSpacing(12);
    periodRow->addWidget(counting_);
    periodRow->addStretch();
    rightLayout->addLayout(periodRow);
    rightLayout->addWidget(tabs_, 1);
    // The progress tab is shown first and needs no period; the tab connection above enables both
    // widgets when a figures tab is chosen.
    periodCaption->setEnabled(false);
    period_->setEnabled(false);
    auto* splitter = splitter_ = new GripSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("HistorySplitter"));
    splitter->setHandleWidth(9);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    // splitterMoved is sent when the handle is dragged, not when setSizes is called, so shareWidth
    // does not mark its own division as the user's.
    connect(splitter, &QSplitter::splitterMoved, this, [this] { splitterMoved_ = true; });
    // With no rows yet the headings decide these widths. showList fits the columns again when the
    // first rows are in.
    fitColumns();
    // Two rows, so the buttons fit a window as narrow as a small screen at
    // a large scale leaves.
    auto* buttons = new QGridLayout;
    buttons->addWidget(exportSelected_, 0, 0);
    buttons->addWidget(exportAll_, 0, 1);
    buttons->addWidget(deleteSelected_, 1, 0);
    buttons->addWidget(deleteAll_, 1, 1);
    buttons->addWidget(import_, 0, 2);
    buttons->addWidget(copy_, 1, 2);
    buttons->setColumnStretch(3, 1);
    buttons->addWidget(close, 1, 4);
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
    connect(import_, &QPushButton::clicked, this, &HistoryWindow::importHistory);
    connect(copy_, &QPushButton::clicked, this, &HistoryWindow::saveCopy);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Both signals are needed: Ctrl with an arrow key moves the current row without changing the
    // selection, and the rhythm depends on both. When one click sends both, showSelectedRhythm
    // does not ask twice for the same trial.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &HistoryWindow::selectionChanged);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &HistoryWindow::selectionChanged);
    // Delete works only while the list itself has the focus; the window-wide shortcuts below work
    // wherever the focus is in the window.
    addShortcut(table_, QKeySequence::Delete, Qt::WidgetShortcut, [this] { deleteSelected(); });
    addShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_E), Qt::WindowShortcut, [this] { exportSelected(); });
    addShortcut(this, QKeySequence(Qt::Key_Escape), Qt::WindowShortcut, [this] { QWidget::close(); });
    // Together these calls form one chain, each placing its second widget after its first:
    // profile, list, period, tabs, then the buttons. A new control has to be linked in on both
    // sides.
    setTabOrder(profile_, table_);
    addShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_I), Qt::WindowShortcut, [this] { importHistory(); });
    addShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_S), Qt::WindowShortcut, [this] { saveCopy(); });
    setTabOrder(table_, period_);
    setTabOrder(period_, tabs_);
    setTabOrder(tabs_, exportSelected_);
    setTabOrder(exportSelected_, exportAll_);
    setTabOrder(exportAll_, deleteSelected_);
    setTabOrder(deleteSelected_, deleteAll_);
    setTabOrder(deleteAll_, import_);
    setTabOrder(import_, copy_);
    setTabOrder(copy_, close);
    table_->setFocus();
}

// Each column as wide as its heading and its first rows; the start of the
// line, up to 40 characters, is cut to its heading's width to leave room for
// the figures.
void HistoryWindow::fitColumns()
{
    constexpr int LineStartWidth = 84;
    // QTableView makes sizeHintForColumn protected while the base class has it public, so it is
    // called through the base.
    const QAbstractItemView* view = table_;
    listWidth_ = 0;
    for (int column = 0; column < model_->columnCount(); ++column) {
        const int fitted = std::max(headingWidth(table_->horizontalHeader(), column), view->sizeHintForColumn(column));
        // With a heading 60 wide the column gets 84; with one 100 wide it gets 100, so the heading
        // is never cut.
        const int width = column == TrialsModel::LineStart
                              ? std::max(LineStartWidth, headingWidth(table_->horizontalHeader(), column))
                              : fitted;
        table_->setColumnWidth(column, width);
        // The sum is the list's share of the need that shareWidth weighs against the tabs.
        listWidth_ += width;
    }
}

// The coach's column comes and goes with the trials typed with the beat
// (TrialsModel::OnBeat); the list's width follows it.
void HistoryWindow::fitOnBeatColumn()
{
    constexpr int column = TrialsModel::OnBeat;
    const bool shown = model_->columnCount() > column;
    // Nothing to do when the column has neither come nor gone. Before the first fit this also
    // waits, because showList then fits every column, this one included.
    if (shown == onBeatFitted_ || !columnsFitted_)
        return;
    onBeatFitted_ = shown;
    if (shown)
        table_->setColumnWidth(column,
                               std::max(headingWidth(table_->horizontalHeader(), column),
                                        static_cast<const QAbstractItemView*>(table_)->sizeHintForColumn(column)));
    // Summed from the columns as they stand, so widths the user has dragged since the first fit
    // are counted too.
    listWidth_ = 0;
    for (int c = 0; c < model_->columnCount(); ++c)
        listWidth_ += table_->columnWidth(c);
    if (widthShared_)
        shareWidth();
}

void HistoryWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Once the window's layout has given the panes their first widths.
    if (!widthShared_) {
        // Set before the timer fires, so another showing queues no second call. From now on
        // showList and fitOnBeatColumn may share the width themselves.
        widthShared_ = true;
        QTimer::singleShot(0, this, &HistoryWindow::shareWidth);
    }
}

// At the first showing, and once the first rows are in, the list and the
// tabs share the width so that both show all their columns where the
// window has room for them; otherwise each gives up in proportion to what
// it needs. Once the handle is dragged, its place is the user's.
void HistoryWindow::shareWidth()
{
    if (splitterMoved_)
        return;
    // Around the list, what its pane keeps; around the pairs, what the
    // tab widget keeps around the tab on show and the tab's own margins.
    const QMargins inTab = pairsTab_->layout()->contentsMargins();
    const int left = listWidth_ + 2 * table_->frameWidth() + table_->verticalScrollBar()->sizeHint().width()
                     + splitter_->widget(0)->width() - table_->width();
    const QTableView* pairs = pairsTab_->table();
    const int right = pairsTab_->fittedWidth() + 2 * pairs->frameWidth()
                      + pairs->verticalScrollBar()->sizeHint().width() + splitter_->widget(1)->width()
                      - tabs_->currentWidget()->width() + inTab.left() + inTab.right();
    const QList<int> sizes = splitter_->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // Without real widths there is nothing to divide, and this also keeps the division below from
    // a zero divisor.
    if (total <= 0 || left <= 0 || right <= 0)
        return;
    // Needs of 600 and 400 in a total of 1200 give 800 and 400: the tabs get what they need and
    // the list takes the spare room. In a total of 800 the list gets 800 * 600 / 1000 = 480 and
    // the tabs 320.
    const int shareLeft = left + right <= total ? total - right : total * left / (left + right);
    splitter_->setSizes({shareLeft, total - shareLeft});
}

// Meant for use before the window is shown. It starts from the preferred size, not the current
// one, and uses the owner's screen when there is an owner. Without a screen, size and place stay
// as they are.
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
        // Each margin is the gap between the outer and inner rectangle on that side: an outer left
        // edge at 100 and an inner one at 108 give 8. Without a visible owner the margins stay
        // zero.
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    }
    const QSize size = fittedSize(preferredSize, available, frame);
    resize(size);
    // resize takes the size inside the frame, but move places the frame's corner, so the size is
    // grown by the frame before it is centred.
    move(centredTopLeft(available, size.grownBy(frame)));
}

// The box is set with its signals blocked, since its change would call this method again and start
// a second count. The inner block ends the silence before the figures are marked outdated.
void HistoryWindow::setPeriod(Period period)
{
    {
        const QSignalBlocker quiet(period_);
        period_->setCurrentIndex(period);
    }
    keyStatsOutdated();
}

// True also while no figures tab is shown but a count is due, and while an answer that will be
// dropped is still on its way.
bool HistoryWindow::keyStatsPending() const
{
    return keyStatsOutdated_ || keyStatsRunning_ > 0;
}

// Asks whether the label itself is hidden. isVisible would also be false whenever the window is
// not on screen.
bool HistoryWindow::countingShown() const
{
    return !counting_->isHidden();
}

bool HistoryWindow::figuresTabShown() const
{
    return tabs_->currentWidget() == keyboardTab_ || tabs_->currentWidget() == pairsTab_;
}

// Counting a long history takes seconds: meanwhile the figures of the
// trials chosen before stay on screen, greyed, so they are not taken for
// the new ones.
void HistoryWindow::showCounting(bool counting)
{
    counting_->setVisible(counting);
    keyboardTab_->setCounting(counting);
    pairsTab_->setCounting(counting);
}

// The figures are built only while one of their tabs is shown, so opening
// the window or typing a trial never waits for them.
void HistoryWindow::keyStatsOutdated()
{
    keyStatsOutdated_ = true;
    if (figuresTabShown())
        refreshKeyStats();
}

// Turns the chosen period and profile into a request and sends it with a callback. The outdated
// flag is cleared before sending, so a change that comes while the count is running marks the
// figures outdated again and starts a newer one.
void HistoryWindow::refreshKeyStats()
{
    if (!figuresTabShown())
        return;
    keyStatsOutdated_ = false;
    KeptTrialsChoice choice;
    choice.profileId = shownProfile_;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Counts back from this moment, not from midnight, and gives the time in UTC as ISO text.
    const auto daysAgo = [&now](int days) { return now.addDays(-days).toString(Qt::ISODateWithMs); };
    const Period period = static_cast<Period>(period_->currentIndex());
    switch (period) {
    case Selection:
        choice.ids = selectedIds();
        // The other periods leave the ids empty to mean no restriction, so an empty selection
        // needs an id of its own to mean no trials.
        if (choice.ids.empty())
            choice.ids.push_back(-1);  // nothing chosen: no trials
        break;
    case Week:
        // The last 7 days are set against the 7 before them, so the earlier span starts 14 days
        // back. The month does the same with 30 and 60.
        choice.finishedSinceUtc = daysAgo(7);
        choice.previousSinceUtc = daysAgo(14);
        break;
    case Month:
        choice.finishedSinceUtc = daysAgo(30);
        choice.previousSinceUtc = daysAgo(60);
        break;
    case All:
        break;
    }
    // Each figure against the period before, and the weak-pair lines' own
    // pairs, which are always those of the last 30 days.
    choice.compare = true;
    // For the month the main dates already cover the same 30 and 60 days, so the separate ones
    // stay unset.
    if (period != Month) {
        choice.monthSinceUtc = daysAgo(30);
        choice.monthBeforeSinceUtc = daysAgo(60);
    }
    // Read beside the window; an earlier answer still to come is dropped.
    const int asked = ++keyStatsAsked_;
    ++keyStatsRunning_;
    showCounting(true);
    emit keyStatsWanted(std::move(choice), [this, asked](std::shared_ptr<const KeyStatsResult> result) {
        // Counted down before the check, so dropped answers count as finished too. This relies on
        // the callback being run once for each request.
        --keyStatsRunning_;
        if (asked != keyStatsAsked_)
            return;
        keyboardTab_->setResult(result);
        // The pointer is moved only here, after the keyboard tab has been given its copy; both
        // tabs show one shared result.
        pairsTab_->setResult(std::move(result));
        showCounting(false);
    });
}

// Read from the whole history, and only while the tab is shown.
void HistoryWindow::daysOutdated()
{
    daysOutdated_ = true;
    if (tabs_->currentWidget() == daysTab_)
        refreshDays();
}

// Works as refreshKeyStats does: the newest request wins, and an older answer only lowers the
// running count. The goal is read when the answer arrives, and is 0 when no dailyGoal is set.
void HistoryWindow::refreshDays()
{
    daysOutdated_ = false;
    const int asked = ++daysAsked_;
    ++daysRunning_;
    daysTab_->setCounting(true);
    emit practiceDaysWanted([this, asked](std::shared_ptr<const PracticeDaysResult> result) {
        --daysRunning_;
        if (asked != daysAsked_)
            return;
        daysTab_->setResult(std::move(result), dailyGoal ? dailyGoal() : 0);
        daysTab_->setCounting(false);
    });
}

// Clearing keptMeanwhile_ while loading_ is set tells addTrials that the list is still being read
// and will hold newly kept trials itself. The rows on screen stay until showList replaces them.
void HistoryWindow::reload()
{
    loading_ = true;
    keptMeanwhile_.reset();
    showCount();
    reloadProfiles();
    emit listWanted([this](std::vector<TrialSummary> rows) { setTrials(std::move(rows)); });
}

// An empty answer leaves the box as it was; an empty list of profiles would still fill it with the
// entry for all.
void HistoryWindow::reloadProfiles()
{
    emit profilesWanted([this](std::optional<std::vector<Profile>> profiles) {
        if (profiles)
            setProfiles(*profiles);
    });
}

void HistoryWindow::setProfiles(const std::vector<Profile>& profiles)
{
    const QSignalBlocker quiet(profile_);
    profile_->clear();
    for (const Profile& profile : profiles)
        profile_->addItem(profile.name, profile.id);
    // The value 0 stands for no filter here, in showProfile and in the box's own handler, so it
    // cannot serve as a profile's id. It is typed as qint64 like the ids above.
    profile_->addItem(tr("Все профили"), qint64(0));
    profile_->setCurrentIndex(profile_->findData(shownProfile_.value_or(0)));
}

// Serves both the box and calls from code. The box is set before the early return, so it agrees
// with the filter even when nothing else has to change.
void HistoryWindow::showProfile(ProfileFilter profile)
{
    {
        const QSignalBlocker quiet(profile_);
        profile_->setCurrentIndex(profile_->findData(profile.value_or(0)));
    }
    if (profile == shownProfile_)
        return;
    shownProfile_ = profile;
    // A different set of trials: none of the rows, the selection or the
    // figures on screen stay.
    rhythmPinned_ = false;
    loading_ = true;
    keptMeanwhile_.reset();
    showCount();
    emit listWanted([this](std::vector<TrialSummary> rows) {
        // A selection left from the other profile would keep showList from choosing the first row
        // of the new list.
        table_->clearSelection();
        setTrials(std::move(rows));
    });
}

// The points and the rows they were computed from travel together from the work beside the window
// to showList, so chart and list change at the same time.
struct HistoryWindow::ListShown {
    std::vector<ProgressChart::Point> points;
    std::vector<TrialSummary> trials;
};

// The chart's points of a long list (after an import, a few hundred
// thousand) take longer than the window may stop answering, and so does
// dropping the list shown before: both are done beside the window, and the
// rows are shown with their points. Trials kept meanwhile are not in the
// list read, so they follow it.
void HistoryWindow::setTrials(std::vector<TrialSummary> trials)
{
    // An empty vector, unlike no vector, means the list has been read but is not yet shown. From
    // here addTrials collects what is kept, and showList adds it.
    keptMeanwhile_.emplace();
    const int read = ++listsRead_;
    runBeside(
        this,
        [trials = std::move(trials)]() mutable {
        // Braces evaluate their parts from left to right, so the points are computed before the
        // trials are moved away. Inside the parentheses of a call that order would not be certain.
        ListShown list{ProgressChart::pointsOf(trials), std::move(trials)};
        return list;
        },
        [this, read](ListShown list) {
        // When two lists are being prepared at once, only the one read last is shown.
        if (read == listsRead_)
            showList(std::move(list));
    });
}

void HistoryWindow::showList(ListShown&& list)
{
    loading_ = false;
    progress_->setPoints(std::move(list.points));
    // Swapping the rows and choosing the first one change the selection. The flag keeps
    // selectionChanged from taking that for the user's choice and unpinning the main window's
    // trial.
    settingRows_ = true;
    std::vector<TrialSummary> before = model_->swapTrials(std::move(list.trials));
    // The old rows are moved out so that freeing them does not hold up the window. Nothing comes
    // back from this job, so it has no receiver.
    runBeside(
        nullptr, [before = std::move(before)]() mutable { before.clear(); }, [] {});
    // Done once, at the first list that has rows, so later reloads leave the widths the user has
    // set.
    if (!columnsFitted_ && model_->rowCount() > 0) {
        columnsFitted_ = true;
        // Recorded before fitting, since fitColumns covers this column too; the call to
        // fitOnBeatColumn below then finds no change.
        onBeatFitted_ = model_->columnCount() > TrialsModel::OnBeat;
        fitColumns();
        if (widthShared_)
            shareWidth();
    }
    fitOnBeatColumn();
    if (model_->rowCount() > 0 && !table_->selectionModel()->hasSelection())
        table_->setCurrentIndex(model_->index(0, 0));
    settingRows_ = false;
    updateControls();
    keyStatsOutdated();
    daysOutdated();
    // Taken out and cleared before use. loading_ is already false, so addTrials puts these trials
    // into the list instead of setting them aside again.
    const std::optional<std::vector<TrialSummary>> kept = std::exchange(keptMeanwhile_, std::nullopt);
    if (kept && !kept->empty())
        addTrials(*kept);
}

// Adds newly kept trials without reading the list again. While a list is being read they are
// ignored, while one is being prepared they are set aside, and otherwise they go in at once.
void HistoryWindow::addTrials(const std::vector<TrialSummary>& kept)
{
    // A list being read already holds them; one read and being shown does not.
    if (loading_) {
        if (keptMeanwhile_)
            keptMeanwhile_->insert(keptMeanwhile_->end(), kept.begin(), kept.end());
        return;
    }
    std::vector<TrialSummary> trials;
    // Filtered here because the store keeps trials of every profile. The model and the chart must
    // be given the same trials, or they would disagree.
    for (const TrialSummary& trial : kept)
        if (!shownProfile_ || trial.profileId == *shownProfile_)
            trials.push_back(trial);
    if (trials.empty())
        return;
    model_->addTrials(trials);
    fitOnBeatColumn();
    progress_->addTrials(trials);
    // The list was empty until now, so its first row becomes current. The flag again keeps a
    // pinned rhythm in place.
    if (!table_->currentIndex().isValid() && model_->rowCount() > 0) {
        settingRows_ = true;
        table_->setCurrentIndex(model_->index(0, 0));
        settingRows_ = false;
    }
    updateControls();
    keyStatsOutdated();
    daysOutdated();
}

void HistoryWindow::setCoachOn(bool on)
{
    coach_->setChecked(on);
}

// Shows a trial handed in directly, which may have no row in the list. While it is pinned,
// updateControls leaves the chart alone and a trial still being read is dropped. Resetting the id
// makes the next choice in the list load its trial again, even if it is the one shown before.
void HistoryWindow::showRhythm(const TrialRecord& trial)
{
    rhythmPinned_ = true;
    rhythmId_ = 0;
    rhythm_->setTrial(trial);
    tabs_->setCurrentWidget(rhythm_);
}

// The text is kept, not just shown, because showCount rewrites the whole status line at each
// update. An empty text takes the notice away.
void HistoryWindow::setNotice(const QString& text)
{
    notice_ = text;
    showCount();
}

// The count is of the rows in the model, so with a profile chosen it covers that profile's trials.
void HistoryWindow::showCount()
{
    QString text = loading_ ? tr("Чтение истории…") : tr("Испытаний в истории: %1").arg(countText(model_->rowCount()));
    if (!notice_.isEmpty())
        text += QStringLiteral("\n") + notice_;
    status_->setText(text);
}

// Gives the ids in the order of the rows on screen.
std::vector<qint64> HistoryWindow::selectedIds() const
{
    // From the ranges: with every row of a long list selected, a list of
    // its indexes would cost more than the rows themselves.
    std::vector<int> rows;
    for (const QItemSelectionRange& range : table_->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    // Ranges come in the order they were selected and may overlap: rows 2 to 4 and 4 to 5 give 2,
    // 3, 4, 4, 5, which becomes 2, 3, 4, 5.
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
    // The figures depend on the selection for this period only; for the others a click in the list
    // starts no count.
    if (period_->currentIndex() == Selection)
        keyStatsOutdated();
}

// Must run after each change of the rows, the selection or the running task, since the buttons
// depend on all three. A task in progress disables export, deletion, import and copying together.
void HistoryWindow::updateControls()
{
    const bool selected = table_->selectionModel()->hasSelection();
    const bool idle = task_ == nullptr;
    exportSelected_->setEnabled(selected && idle);
    deleteSelected_->setEnabled(selected && idle);
    exportAll_->setEnabled(model_->rowCount() > 0 && idle);
    deleteAll_->setEnabled(model_->rowCount() > 0 && idle);
    import_->setEnabled(idle);
    copy_->setEnabled(idle);
    if (!rhythmPinned_)
        showSelectedRhythm();
    showCount();
}

// Prefers the current row, if it is selected, and otherwise takes the top of the first selected
// range. If Ctrl+click deselects row 5 while row 2 stays selected, row 5 is still current but row
// 2 is shown. With nothing selected the chart keeps what it has.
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
    // updateControls runs far more often than the choice changes; without this check each run
    // would read the trial from the store again.
    if (id == rhythmId_)
        return;
    // Set before the request goes out, because the callback compares its own id with this one to
    // tell whether it is still wanted.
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
