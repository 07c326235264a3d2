// The list of kept trials for the history window's table, newest first.
//
// Rows come from the store's summaries in one read; their figure texts are
// written from the stored numbers when a row is shown, never by replaying
// its trial, so a list of 100,000 opens as fast as one of 10, and a trial
// kept later is added as one row. Sorting uses the numbers. A column's
// numbers all have one number of decimals, and counts group thousands as
// the locale does.
#pragma once

#include "trial_summary.h"

#include <QAbstractTableModel>

#include <string>
#include <unordered_set>
#include <vector>

namespace tastoro {

class TrialsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Finished,
        LineStart,
        Length,
        Speed,
        MeanInterval,
        MeanDeviation,
        Arrhythmia,
        Step,
        Refused,
        // The share of the intervals on the coach's beat, empty without it;
        // a column only while a listed trial was typed with the beat, so
        // the list of a typist who never used the coach is as before.
        OnBeat,
        ColumnCount
    };

    explicit TrialsModel(QObject* parent = nullptr);

    void setTrials(std::vector<TrialSummary> trials);
    // The same, handing back the rows shown before, for the caller to drop
    // where dropping a long list costs the window nothing.
    [[nodiscard]] std::vector<TrialSummary> swapTrials(std::vector<TrialSummary> trials);
    // Each in its place in the present order.
    void addTrials(const std::vector<TrialSummary>& trials);
    void removeTrials(const std::unordered_set<qint64>& ids);
    const std::vector<TrialSummary>& trials() const { return trials_; }
    // How many of them were typed with the rhythm coach's beat.
    int beatTrials() const { return beatTrials_; }
    const TrialSummary& trialAt(int row) const { return trials_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;
    // Type-ahead: the next trial, from `start` on, whose line begins with
    // the typed text, whichever column is current; one pass over the lines
    // in memory, where matching the shown texts would write every date.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override;

private:
    QString figureText(const TrialSummary& trial, int column) const;
    // Adds or removes the coach's column as the list now wants.
    void showOnBeat();
    // Whether `a` comes before `b` in the present order.
    bool before(const TrialSummary& a, const TrialSummary& b) const;

    std::string separator_;
    std::vector<TrialSummary> trials_;
    int beatTrials_ = 0;
    bool onBeatShown_ = false;
    int sortColumn_ = Finished;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
};

}  // namespace tastoro
