/*
 * Builds the tab around a sorted, filtered table of letter pairs, with the drilled pairs listed
 * above it and a chart of the current pair below. A result goes to the model, passes through
 * PairFilter and reaches the table, whose current row then drives the chart and the drill button.
 * Sorting and filtering move rows about, so a pair is identified by its text from CharactersRole
 * and not by a row number; that text also finds the chosen pair again after a reset. The tab keeps
 * the result as well, because the chart's daily figures are read from it and not from the model.
 */
#include "pairs_tab.h"

#include "change_texts.h"
#include "figure_texts.h"
#include "pairs_model.h"
#include "practice_buttons.h"
#include "practice_settings.h"
#include "table_columns.h"
#include "trend_chart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tastoro {

namespace {

// Rows whose pair holds the character typed into the filter, and, when
// asked, only pairs of letters and spaces (no signs or digits).
class PairFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setCharacter(const QString& character)
    {
        character_ = character;
        // Makes the proxy ask filterAcceptsRow again; without it the table would go on showing the
        // rows picked for the former character.
        invalidateFilter();
    }
    void setLettersOnly(bool lettersOnly)
    {
        lettersOnly_ = lettersOnly;
        invalidateFilter();
    }

protected:
    // Puts rows without a number last in both directions. For a descending sort Qt calls this with
    // the two sides swapped, so a missing value has to count as the larger one when ascending and
    // as the smaller one when descending.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        if (PairsModel::sortsMissingLast(left.column())) {
            const bool leftMissing = !left.data(sortRole()).isValid();
            const bool rightMissing = !right.data(sortRole()).isValid();
            // With 140 on the left and nothing on the right, ascending gives true and 140 comes
            // first. Descending, Qt asks with nothing on the left and 140 on the right, gets true
            // again, and 140 still comes first. Two missing values give false both ways, as a
            // strict order requires.
            if (leftMissing || rightMissing)
                return sortOrder() == Qt::AscendingOrder ? !leftMissing : leftMissing && !rightMissing;
        }
        return QSortFilterProxyModel::lessThan(left, right);
    }

    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const QString pair = sourceModel()->index(row, 0, parent).data(PairsModel::CharactersRole).toString();
        // The test runs per QChar, so a character stored as a surrogate pair doesn't count as a
        // letter and its pair is left out.
        if (lettersOnly_ && !std::all_of(pair.begin(), pair.end(), [](QChar c) { return c.isLetter() || c == u' '; }))
            return false;
        // An empty filter accepts every pair that passed the letters test; otherwise either place
        // in the pair may match, in either case.
        return character_.isEmpty() || pair.contains(character_, Qt::CaseInsensitive);
    }

private:
    QString character_;
    bool lettersOnly_ = false;
};

}  // namespace

PairsTab::PairsTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PairsTab"));
    model_ = new PairsModel(this);
    auto* filter = new PairFilter(this);
    sorted_ = filter;
    sorted_->setSourceModel(model_);
    // By default the proxy would compare the displayed text, where "100" comes before "90"; this
    // role supplies numbers for the numeric columns.
    sorted_->setSortRole(PairsModel::SortRole);

    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("PairsTable"));
    table_->setAccessibleName(tr("Сочетания"));
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(PairsModel::Weakness, Qt::DescendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    // As wide as their headings, so that every column shows at the window's
    // size; a count may have six digits, a weakness read "мало данных".
    const QFontMetrics metrics = table_->fontMetrics();
    // The style's margin plus one pixel on both sides, and two pixels to spare: a margin of 3
    // gives 2 * (3 + 1) + 2 = 10.
    const int cellMargin = 2 * (table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 1) + 2;
    // Indexed by PairsModel::Column, so a new column needs its entry here in the same place. An
    // empty entry lets the heading alone set the width. The call to PairsModel::tr looks the words
    // up in the model's translation context, so what is measured is what the cells show.
    const QString widest[PairsModel::ColumnCount]
        = {{}, countText(999999), {}, {}, {}, PairsModel::tr("мало данных"), {}, {}, QStringLiteral("▼ 100 %")};
    fittedWidth_ = 0;
    for (int column = 0; column < PairsModel::ColumnCount; ++column) {
        const int text = widest[column].isEmpty() ? 0 : metrics.horizontalAdvance(widest[column]) + cellMargin;
        // Read back, the last column would tell its stretched width.
        const int width = std::max(headingWidth(table_->horizontalHeader(), column), text);
        table_->setColumnWidth(column, width);
        fittedWidth_ += width;
    }
    widenSortedColumn(table_->horizontalHeader());

    filter_ = new QLineEdit;
    filter_->setObjectName(QStringLiteral("PairsFilter"));
    filter_->setMaxLength(1);
    filter_->setPlaceholderText(tr("символ"));
    filter_->setAccessibleName(tr("Фильтр по символу"));
    auto* filterCaption = new QLabel(tr("&Фильтр:"));
    filterCaption->setBuddy(filter_);
    summary_ = new QLabel;
    summary_->setObjectName(QStringLiteral("PairsSummary"));
    summary_->setWordWrap(true);
    drillList_ = new QLabel;
    drillList_->setObjectName(QStringLiteral("DrillList"));
    drillList_->setWordWrap(true);
    drillList_->setToolTip(changeExplained());
    trend_ = new TrendChart;
    // The selection model comes into being with setModel, so this connection and those further
    // down must follow it; another setModel call would leave them attached to the old one.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &PairsTab::showTrend);

    auto* kinds = new QComboBox;
    kinds->setObjectName(QStringLiteral("PairKinds"));
    kinds->addItems({tr("все"), tr("только буквы и пробел")});
    kinds->setAccessibleName(tr("Какие сочетания"));
    kinds->setToolTip(tr("Все сочетания или только из букв и пробела, без знаков и цифр"));
    auto* kindsCaption = new QLabel(tr("Ви&д:"));
    kindsCaption->setBuddy(kinds);
    // Index 1 is the second entry added above, so the order of the entries matters.
    connect(kinds, &QComboBox::currentIndexChanged, this, [filter](int index) { filter->setLettersOnly(index == 1); });

    auto* top = new QHBoxLayout;
    top->addWidget(filterCaption);
    top->addWidget(filter_);
    top->addWidget(kindsCaption);
    top->addWidget(kinds);
    top->addStretch();
    // Kept in the settings file, where the main window's Ctrl+L reads it.
    auto* asInText = new QCheckBox(tr("как в &тексте"));
    asInText->setObjectName(QStringLiteral("AsInTextBox"));
    asInText->setToolTip(tr("Строка для слабых мест с заглавными буквами, запятыми и точками, "
                            "как в обычном тексте, и с цифрами, если они среди слабых мест"));
    // Set before the signal is connected, so that loading the stored choice doesn't write it
    // straight back.
    asInText->setChecked(practiceSettings().value(asInTextKey(), false).toBool());
    connect(asInText, &QCheckBox::toggled, this, [](bool on) { practiceSettings().setValue(asInTextKey(), on); });
    top->addWidget(asInText);
    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(drillList_);
    // The chart of the chosen pair under the table; the handle between
    // them moves.
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(table_);
    split->addWidget(trend_);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 1);
    // QSplitter treats sizes that don't fit as proportions: with 600 pixels to share, the table
    // gets about 400 and the chart 200, unless a minimum size prevents it. The stretch factors
    // keep to the same two to one when the window is resized.
    split->setSizes({2000, 1000});
    split->setChildrenCollapsible(false);
    root->addWidget(split, 1);
    root->addWidget(summary_);
    practice_ = new PracticeButtons;
    root->addWidget(practice_);
    connect(filter_, &QLineEdit::textChanged, this, &PairsTab::filterChanged);
    // The table's normal colours, kept so that setCounting starts from them each time and can
    // restore them after greying the text.
    figures_ = table_->palette();

    // Brings the drill button in line with the current choice. A space in the pair is replaced by
    // a visible mark, as it would otherwise look like nothing between the quotes.
    const auto chosenChanged = [this] {
        const std::u32string pair = chosenPair();
        practice_->setDrillReady(!pair.empty(),
                                 pair.empty() ? tr("Выберите сочетание в таблице")
                                              : tr("Строки, в которых часто встречается «%1»")
                                                    .arg(QString::fromStdU32String(pair).replace(QLatin1Char(' '),
                                                                                                 QStringLiteral("␣"))));
    };
    // Called once by hand, because no signal has come yet to put the button in its first state.
    chosenChanged();
    // The current cell and the selection can change separately, and chosenPair depends on both, so
    // both signals are needed. A model reset clears them without either signal, hence the third
    // connection: otherwise the button would stay ready for a pair that is no longer chosen.
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, chosenChanged);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, chosenChanged);
    connect(sorted_, &QAbstractItemModel::modelReset, this, chosenChanged);
    // The pair is read afresh at the moment of the click, and nothing is emitted if none is
    // chosen.
    connect(practice_, &PracticeButtons::drillWanted, this, [this] {
        const std::u32string pair = chosenPair();
        if (!pair.empty())
            emit drillRequested(pair);
    });
}

// Returns the pair of the current row, or an empty string unless that row is selected too:
// Ctrl+click can deselect a row and still leave it current.
std::u32string PairsTab::chosenPair() const
{
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid() || !table_->selectionModel()->isRowSelected(current.row(), current.parent()))
        return {};
    return sorted_->index(current.row(), 0).data(PairsModel::CharactersRole).toString().toStdU32String();
}

// Greys the figures by lending the active and inactive groups the disabled text colour. The table
// itself stays enabled, so it can still be scrolled, sorted and clicked during the count.
void PairsTab::setCounting(bool counting)
{
    QPalette shown = figures_;
    if (counting)
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            shown.setColor(group, QPalette::Text, figures_.color(QPalette::Disabled, QPalette::Text));
    table_->setPalette(shown);
    summary_->setEnabled(!counting);
}

// The constructor stores a PairFilter in sorted_, which is what makes the cast here valid; a
// different proxy there would break it.
void PairsTab::filterChanged(const QString& text)
{
    // A space is typed as itself or as its visible mark.
    static_cast<PairFilter*>(sorted_)->setCharacter(text == QStringLiteral("␣") ? QStringLiteral(" ") : text);
}

// A null result means the history could not be read: the tab then shows a message and empties the
// list, table and chart. Otherwise the order matters, since the chosen pair's text must be read
// before the model's reset drops the current index.
void PairsTab::setResult(std::shared_ptr<const KeyStatsResult> result)
{
    if (!result) {
        summary_->setText(tr("Не удалось прочитать историю испытаний."));
        drillList_->clear();
        // Cleared before showTrend runs, which then finds no result and puts its hint in place of
        // the chart.
        result_ = nullptr;
        model_->setResult(nullptr);
        showTrend();
        return;
    }
    summary_->setText(tr("Испытаний: %1; сочетаний: %2, из них с достаточными данными: %3. Медиана всех "
                         "интервалов: %4 мс.")
                          .arg(countText(static_cast<long long>(result->trials)),
                               countText(static_cast<long long>(result->stats.pairs.size())),
                               countText(static_cast<long long>(result->ranked.size())),
                               msText(result->stats.typistMedianMs)));
    if (result->hasPrevious)
        summary_->setText(
            summary_->text() + QLatin1Char(' ')
            + tr("В предыдущем периоде испытаний: %1.").arg(countText(static_cast<long long>(result->previousTrials))));
    showDrillList(*result);
    // The chosen pair stays chosen when the figures come again.
    const QString chosen = table_->currentIndex().data(PairsModel::CharactersRole).toString();
    // Copied here because the next line moves the pointer into the model, while showTrend needs
    // the result later.
    result_ = result;
    model_->setResult(std::move(result));
    // Takes the column and direction from the header, so the order the user picked carries over to
    // the new figures.
    sorted_->sort(table_->horizontalHeader()->sortIndicatorSection(), table_->horizontalHeader()->sortIndicatorOrder());
    if (!chosen.isEmpty()) {
        // The search runs over the filtered rows, so a pair that is hidden by the filter or gone
        // from the new figures finds nothing and no row is made current.
        const QModelIndexList found = sorted_->match(sorted_->index(0, PairsModel::Pair), PairsModel::CharactersRole,
                                                     chosen, 1, Qt::MatchExactly);
        if (!found.isEmpty())
            table_->setCurrentIndex(found.front());
    }
    // Needed even when no pair was found again: the reset doesn't announce a row change, and the
    // chart would keep the old days.
    showTrend();
}

// The ten pairs the weak-pair lines use, each with its change, over the
// table: the list that drives the drills, and whether it moves.
void PairsTab::showDrillList(const KeyStatsResult& result)
{
    // A result without a comparison leaves the line blank; one with a comparison but no drilled
    // pairs says that there is too little data.
    if (!result.compared || result.drillList.empty()) {
        drillList_->setText(result.compared ? tr("Строка для слабых мест: пока мало данных за последние 30 дней.")
                                            : QString());
        return;
    }
    QStringList items;
    for (const DrillListPair& d : result.drillList) {
        // The label text is HTML, and a pair may contain signs such as "<", which must become
        // "&lt;" to be shown and not read as markup.
        QString item = QStringLiteral("<b>%1</b>").arg(shownPair(d.pair.first, d.pair.second).toHtmlEscaped());
        const QString change = changeText(d.change);
        if (!change.isEmpty()) {
            const QColor colour = changeColour(d.change);
            item += colour.isValid() ? QStringLiteral(" <span style=\"color:%1\">%2</span>").arg(colour.name(), change)
                                     : QStringLiteral(" ") + change;
        }
        items << item;
    }
    // HTML folds ordinary spaces into one, so the non-breaking space in the separator is what
    // widens the gap between pairs.
    drillList_->setText(tr("Строка для слабых мест (последние 30 дней против 30 до них): %1")
                            .arg(items.join(QStringLiteral(", &nbsp;"))));
}

// Follows the current row alone, whereas the drill button also requires that row to be selected.
void PairsTab::showTrend()
{
    const QString characters = table_->currentIndex().data(PairsModel::CharactersRole).toString();
    const std::u32string pair = characters.toStdU32String();
    // The size is counted in whole code points, so a pair with a surrogate character still counts
    // as two. Without a current row the text is empty and the hint is shown.
    if (!result_ || !result_->compared || pair.size() != 2) {
        trend_->clear(tr("Выберите сочетание, чтобы увидеть его по дням"));
        return;
    }
    trend_->setDays(tr("«%1»").arg(shownPair(pair[0], pair[1])), result_->daily.pair(pair[0], pair[1]));
}

}  // namespace tastoro
