// The letter pairs of a choice of trials with their figures, for the
// "Сочетания" tab: weakest first, each column sortable by its number. The
// last columns compare each pair with the period before (change_texts.h);
// the pairs the weak-pair lines use are in bold.
#pragma once

#include "key_stats_job.h"

#include <QAbstractTableModel>

#include <memory>

namespace tastoro {

class PairsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Pair,
        Count,
        Median,
        Unevenness,
        Errors,
        Weakness,
        PreviousMedian,
        PreviousWeakness,
        Change,
        ColumnCount
    };
    // The number a column sorts by; too little data sorts after every pair.
    static constexpr int SortRole = Qt::UserRole;
    // The pair's two characters as text, for the filter.
    static constexpr int CharactersRole = Qt::UserRole + 1;
    // Whether a column leaves out pairs it has no number for: those sort
    // last in either order (no period before, a new pair, too little data).
    static bool sortsMissingLast(int column) { return column >= PreviousMedian; }

    explicit PairsModel(QObject* parent = nullptr);

    void setResult(std::shared_ptr<const KeyStatsResult> result);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        const PairFigures* pair;
        double weakness;             // NaN: not ranked
        const PeriodChange* change;  // null: not compared
        bool drilled;                // one of the weak-pair lines' pairs
    };
    QVariant comparisonData(const Row& row, int column, int role) const;

    std::shared_ptr<const KeyStatsResult> result_;
    std::vector<Row> rows_;
};

}  // namespace tastoro
