/*
 * Turns one shared statistics result into table rows and answers a view's questions about them.
 * setResult joins the ranking, the drill list and the period changes to the pair figures once, so
 * that data has only to read a prepared row. Sort keys, filter text and shown text go out under
 * separate roles, and comparisonData words the columns about the earlier period. The rows hold raw
 * pointers into the result, which stay valid because the model keeps its shared pointer for as
 * long as it keeps the rows.
 */
#include "pairs_model.h"

#include "change_texts.h"
#include "figure_texts.h"

#include <QFont>
#include <QLocale>

#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace tastoro {

PairsModel::PairsModel(QObject* parent) : QAbstractTableModel(parent)
{}

void PairsModel::setResult(std::shared_ptr<const KeyStatsResult> result)
{
    // The old rows may point into a result freed by the assignment below, so the pointer and the
    // rows change inside one reset, when views don't ask for data.
    beginResetModel();
    result_ = std::move(result);
    rows_.clear();
    if (result_) {
        // The key packs both code points into 64 bits, the first in the upper half: U+0061 and
        // U+0062 give 0x0000006100000062, so "ab" and "ba" stay apart. The widening must come
        // before the shift, since 32 bits can't be shifted by 32.
        std::unordered_map<std::uint64_t, double> weakness;
        for (const RankedPair& r : result_->ranked)
            weakness.emplace((std::uint64_t{r.first} << 32) | r.second, r.weakness);
        std::unordered_set<std::uint64_t> drilled;
        for (const DrillListPair& d : result_->drillList)
            drilled.insert((std::uint64_t{d.pair.first} << 32) | d.pair.second);
        // Changes are matched to pairs by index alone, so they are used only when both lists have
        // the same length; otherwise each row gets a null change and its comparison columns stay
        // empty.
        const bool compared = result_->pairChanges.size() == result_->stats.pairs.size();
        for (std::size_t i = 0; i < result_->stats.pairs.size(); ++i) {
            const PairFigures& p = result_->stats.pairs[i];
            const std::uint64_t key = (std::uint64_t{p.first} << 32) | p.second;
            const auto found = weakness.find(key);
            // The address is that of the element inside result_, not of a copy. A pair absent from
            // the ranking gets NaN, which data shows as "мало данных".
            rows_.push_back({&p, found == weakness.end() ? NAN : found->second,
                             compared ? &result_->pairChanges[i] : nullptr, drilled.count(key) > 0});
        }
    }
    endResetModel();
}

int PairsModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent, which is a cell, has no rows under it.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PairsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PairsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const PairFigures& p = *row.pair;
    const TimingFigures& t = p.timing;
    // NaN has no place in an order, so as a sort key it becomes minus infinity: below every real
    // figure, hence at the end when sorted from the largest down.
    constexpr double Last = -std::numeric_limits<double>::infinity();
    auto number = [](double v) { return std::isnan(v) ? Last : v; };
    // A character beyond the 16-bit range becomes two QChars, so this text may be longer than two
    // units.
    if (role == CharactersRole)
        return QString::fromUcs4(&p.first, 1) + QString::fromUcs4(&p.second, 1);
    if (role == Qt::TextAlignmentRole)
        return index.column() == Pair ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                      : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // Rows outside the drill list fall through and return nothing for this role, which leaves the
    // view's own font in place.
    if (role == Qt::FontRole && row.drilled) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    // Sorting stays in this method because it needs raw numbers, while comparisonData returns
    // formatted text. Alignment and the bold font were settled above, so they hold for these
    // columns too.
    if (index.column() >= PreviousMedian && role != SortRole)
        return comparisonData(row, index.column(), role);
    if (role == Qt::ToolTipRole && index.column() == Pair && row.drilled)
        return tr("Одно из десяти сочетаний, на которые опирается строка для слабых мест");
    if (role == SortRole) {
        switch (index.column()) {
        case Pair:
            return shownPair(p.first, p.second);
        case Count:
            return static_cast<qlonglong>(t.typed);
        case Median:
            return number(t.medianMs);
        case Unevenness:
            return number(t.unevennessPct);
        case Errors:
            return number(t.errorRate);
        case Weakness:
            return number(row.weakness);
        // Unlike the columns above, a missing number is returned here as an invalid QVariant and
        // not as minus infinity: the tab's proxy looks for invalid values to keep such rows last
        // in both directions.
        case PreviousMedian:
            return row.change && !std::isnan(row.change->previousMedianMs) ? QVariant(row.change->previousMedianMs)
                                                                           : QVariant();
        case PreviousWeakness:
            return row.change && !std::isnan(row.change->previousWeakness) ? QVariant(row.change->previousWeakness)
                                                                           : QVariant();
        // Only a change of kind Compared has a percentage to sort by; the other kinds count as
        // missing.
        case Change:
            return row.change && row.change->kind == ChangeKind::Compared ? QVariant(row.change->changePct)
                                                                          : QVariant();
        default:
            return {};
        }
    }
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Pair:
        return shownPair(p.first, p.second);
    case Count:
        return countText(t.typed);
    case Median:
        // Whole milliseconds down the column, a median of two being a half.
        return std::isnan(t.medianMs) ? QString() : QLocale().toString(t.medianMs, 'f', 0);
    case Unevenness:
        return percentText(t.unevennessPct, false);
    case Errors:
        return percentText(t.errorRate, true);
    case Weakness:
        return std::isnan(row.weakness) ? tr("мало данных") : QLocale().toString(row.weakness, 'f', 2);
    default:
        return {};
    }
}

// The columns against the period before: empty when there is none.
QVariant PairsModel::comparisonData(const Row& row, int column, int role) const
{
    if (!row.change)
        return {};
    const PeriodChange& change = *row.change;
    // With these kinds the two earlier figures stay blank, while the Change column still gets its
    // wording from changeText.
    const bool noNumber = change.kind == ChangeKind::New || change.kind == ChangeKind::NoPrevious;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (column == Change)
            return changeText(change);
        if (noNumber)
            return QString();
        if (column == PreviousMedian)
            return std::isnan(change.previousMedianMs) ? QString()
                                                       : QLocale().toString(change.previousMedianMs, 'f', 0);
        // Only PreviousWeakness can get this far: data passes on columns from PreviousMedian
        // onwards, and the other two have returned.
        return std::isnan(change.previousWeakness) ? QString() : QLocale().toString(change.previousWeakness, 'f', 2);
    case Qt::ForegroundRole:
        if (column == Change)
            if (const QColor colour = changeColour(change); colour.isValid())
                return colour;
        return {};
    case Qt::ToolTipRole:
        // The present median comes from the pair's own figures, so the tooltip can set it beside
        // the earlier period.
        return changeToolTip(change, row.pair->timing.medianMs);
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant PairsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The comparison relies on the order of the Column enum, where the columns about the earlier
    // period stand last.
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section >= PreviousMedian)
        return section == Change ? changeExplained()
                                 : tr("В предыдущем периоде: 30 дней перед последними 30, 7 перед последними 7, "
                                      "для выбранных испытаний — вся история до первого из них");
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Pair:
        return tr("Сочетание");
    case Count:
        return tr("Раз");
    case Median:
        return tr("Медиана\n(мс)");
    case Unevenness:
        return tr("Неровность\n(%)");
    case Errors:
        return tr("Ошибки\n(%)");
    case Weakness:
        return tr("Слабость");
    case PreviousMedian:
        return tr("Ранее\n(мс)");
    case PreviousWeakness:
        return tr("Слабость\nранее");
    case Change:
        return tr("Изменение");
    default:
        return {};
    }
}

}  // namespace tastoro
