// The "Клавиатура" tab: the keyboard drawn key by key, each key coloured by
// the chosen measure on one scale, with a legend. Every key is a focusable,
// accessible button whose tooltip and description hold its figures; the
// arrow keys move between keys. Under it, the practice buttons.
#pragma once

#include "key_rows.h"
#include "key_stats_job.h"
#include "shift_cost.h"

#include <QAbstractButton>
#include <QWidget>

#include <unordered_map>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

namespace tastoro {

class PracticeButtons;
class TrendChart;

class KeyCap : public QAbstractButton {
    Q_OBJECT
public:
    KeyCap(char32_t key, QWidget* parent);
    char32_t key() const { return key_; }
    void setFill(const QColor& fill, bool tooLittleData);
    // The key "Тренировать выбранное" drills, drawn with a dark frame.
    void setChosen(bool chosen);
    bool isChosen() const { return chosen_; }
    QSize sizeHint() const override;

signals:
    void shown(KeyCap* key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    char32_t key_;
    QColor fill_;
    bool tooLittleData_ = true;
    bool chosen_ = false;
};

class KeyboardTab : public QWidget {
    Q_OBJECT
public:
    enum Measure { Time, Unevenness, Errors, Hold };

    explicit KeyboardTab(QWidget* parent = nullptr);

    void setResult(std::shared_ptr<const KeyStatsResult> result);
    // Fades the keys on screen while new figures are counted.
    void setCounting(bool counting);
    KeyboardLayout layout() const { return layout_; }
    const std::vector<KeyCap*>& keys() const { return keys_; }
    PracticeButtons* practiceButtons() const { return practice_; }
    // The key last clicked (or pressed with Space); none: 0.
    char32_t chosenKey() const;
    TrendChart* trendChart() const { return trend_; }

signals:
    // "Тренировать выбранное" with a key chosen.
    void drillRequested(const std::u32string& key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildKeys();
    void placeKeys();
    void mapKeys();
    void paintKeys();
    void showDetails(KeyCap* key);
    void chosenChanged();
    // Capitals against small letters: the line under the legend and each
    // letter's own figures.
    void showShiftCost();
    QString shiftCostText(const ShiftCost& cost);
    static QString signedMs(double ms);
    const KeyFigures* figuresOf(char32_t key) const;
    const PeriodChange* changeOf(const KeyFigures* k) const;
    void paintByChange();
    void showTrend(char32_t key);

    std::shared_ptr<const KeyStatsResult> result_;
    // Each drawn key's figures, made once per result and layout.
    std::unordered_map<char32_t, const KeyFigures*> figures_;
    KeyboardLayout layout_ = KeyboardLayout::Russian;
    QComboBox* measure_;
    QComboBox* layoutBox_;
    QWidget* board_;
    QLabel* legend_;
    QLabel* details_;
    QLabel* shiftCost_;
    std::unordered_map<char32_t, ShiftCost> shiftOf_;
    PracticeButtons* practice_;
    QCheckBox* byChange_ = nullptr;
    TrendChart* trend_ = nullptr;
    std::vector<KeyCap*> keys_;
    std::vector<std::vector<KeyCap*>> rows_;
    // The widest row, in quarters of a key and its gap.
    int boardQuarters_ = 0;
};

}  // namespace tastoro
