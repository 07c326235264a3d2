// The list of kept trials for the history window's table, newest first.
//
// Rows come from the store's summaries in one query; the figure texts of a
// row are recomputed by the trial engine only when the row is first shown,
// so 10,000 trials open as fast as 10. Sorting uses the summaries' numbers.
#pragma once

#include "trial_summary.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tastoro {

class TrialsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Finished, LineStart, Length, Speed, MeanInterval, MeanDeviation, Arrhythmia, Step, ColumnCount };

    using Loader = std::function<std::optional<TrialRecord>(qint64 id)>;

    TrialsModel(Loader loader, QObject* parent = nullptr);

    void setTrials(std::vector<TrialSummary> trials);
    const std::vector<TrialSummary>& trials() const { return trials_; }
    const TrialSummary& trialAt(int row) const { return trials_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    struct Texts {
        QString length, speed, meanInterval, meanDeviation, arrhythmia;
    };
    const Texts& textsOf(const TrialSummary& trial) const;

    Loader loader_;
    std::string separator_;
    std::vector<TrialSummary> trials_;
    int sortColumn_ = Finished;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
    mutable QHash<qint64, Texts> texts_;
};

}  // namespace tastoro
