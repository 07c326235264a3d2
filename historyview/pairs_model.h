// The letter pairs of a choice of trials with their figures, for the
// "Сочетания" tab: weakest first, each column sortable by its number.
#pragma once

#include "key_stats_job.h"

#include <QAbstractTableModel>

#include <memory>

namespace tastoro {

class PairsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Pair, Count, Median, Unevenness, Errors, Weakness, ColumnCount };
    // The number a column sorts by; too little data sorts after every pair.
    static constexpr int SortRole = Qt::UserRole;
    // The pair's two characters as text, for the filter.
    static constexpr int CharactersRole = Qt::UserRole + 1;

    explicit PairsModel(QObject* parent = nullptr);

    void setResult(std::shared_ptr<const KeyStatsResult> result);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        const PairFigures* pair;
        double weakness;  // NaN: not ranked
    };
    std::shared_ptr<const KeyStatsResult> result_;
    std::vector<Row> rows_;
};

}  // namespace tastoro
