#include "pairs_model.h"

#include "figure_texts.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <unordered_map>

namespace tastoro {

PairsModel::PairsModel(QObject* parent) : QAbstractTableModel(parent)
{}

void PairsModel::setResult(std::shared_ptr<const KeyStatsResult> result)
{
    beginResetModel();
    result_ = std::move(result);
    rows_.clear();
    if (result_) {
        std::unordered_map<std::uint64_t, double> weakness;
        for (const RankedPair& r : result_->ranked)
            weakness.emplace((std::uint64_t{r.first} << 32) | r.second, r.weakness);
        for (const PairFigures& p : result_->stats.pairs) {
            const auto found = weakness.find((std::uint64_t{p.first} << 32) | p.second);
            rows_.push_back({&p, found == weakness.end() ? NAN : found->second});
        }
    }
    endResetModel();
}

int PairsModel::rowCount(const QModelIndex& parent) const
{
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
    constexpr double Last = -std::numeric_limits<double>::infinity();
    auto number = [](double v) { return std::isnan(v) ? Last : v; };
    if (role == CharactersRole)
        return QString::fromUcs4(&p.first, 1) + QString::fromUcs4(&p.second, 1);
    if (role == Qt::TextAlignmentRole)
        return index.column() == Pair ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                      : QVariant(Qt::AlignRight | Qt::AlignVCenter);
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

QVariant PairsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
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
    default:
        return {};
    }
}

}  // namespace tastoro
