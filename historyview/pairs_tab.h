// The "Сочетания" tab: every letter pair of the chosen trials with its
// figures, weakest first, filtered by a character; under it the practice
// buttons.
#pragma once

#include "key_stats_job.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

namespace tastoro {

class PairsModel;
class PracticeButtons;

class PairsTab : public QWidget {
    Q_OBJECT
public:
    explicit PairsTab(QComboBox* period, QWidget* parent = nullptr);

    void setResult(std::shared_ptr<const KeyStatsResult> result);
    QTableView* table() const { return table_; }
    PracticeButtons* practiceButtons() const { return practice_; }

private:
    void filterChanged(const QString& text);

    PairsModel* model_;
    QSortFilterProxyModel* sorted_;
    QTableView* table_;
    QLineEdit* filter_;
    QLabel* summary_;
    PracticeButtons* practice_;
};

}  // namespace tastoro
