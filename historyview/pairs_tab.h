// The "Сочетания" tab: every letter pair of the chosen trials with its
// figures and its change against the period before, weakest first,
// filtered by a character; over it the pairs the weak-pair lines use, under
// it the chosen pair day by day and the practice buttons.
#pragma once

#include "key_stats_job.h"

#include <QPalette>
#include <QWidget>

#include <string>

class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

namespace tastoro {

class PairsModel;
class PracticeButtons;
class TrendChart;

class PairsTab : public QWidget {
    Q_OBJECT
public:
    explicit PairsTab(QWidget* parent = nullptr);

    void setResult(std::shared_ptr<const KeyStatsResult> result);
    // Greys the figures on screen while new ones are counted.
    void setCounting(bool counting);
    QTableView* table() const { return table_; }
    PracticeButtons* practiceButtons() const { return practice_; }
    // The pair of the table's current row, a space as itself; empty: none.
    std::u32string chosenPair() const;
    TrendChart* trendChart() const { return trend_; }
    QLabel* drillList() const { return drillList_; }
    // The width of the table's columns as they open, each fitted to its
    // heading and its widest figure.
    int fittedWidth() const { return fittedWidth_; }

signals:
    // "Тренировать выбранное" with a pair chosen.
    void drillRequested(const std::u32string& pair);

private:
    void filterChanged(const QString& text);
    void showDrillList(const KeyStatsResult& result);
    void showTrend();

    PairsModel* model_;
    QSortFilterProxyModel* sorted_;
    QTableView* table_;
    QLineEdit* filter_;
    QLabel* summary_;
    QPalette figures_;
    int fittedWidth_ = 0;
    PracticeButtons* practice_;
    std::shared_ptr<const KeyStatsResult> result_;
    QLabel* drillList_ = nullptr;
    TrendChart* trend_ = nullptr;
};

}  // namespace tastoro
