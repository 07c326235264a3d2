// The history window: the progress chart, the list of kept trials and the
// rhythm of the selected one, with export to CSV and deletion.
#pragma once

#include "trial_summary.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTabWidget;

namespace tastoro {

class TrialStore;
class TrialsModel;
class ProgressChart;
class RhythmChart;
class PairsTab;
class KeyboardTab;
class KeyStatsJob;

class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    explicit HistoryWindow(TrialStore& store, QWidget* parent = nullptr);

    // Questions the window asks; tests answer them without dialogs.
    std::function<bool(QWidget* parent, const QString& question)> confirm;
    std::function<QString(QWidget* parent, const QString& suggestedPath)> chooseExportFile;

    void reload();
    // Shows the rhythm of a trial that may not be kept (the one on screen).
    void showRhythm(const TrialRecord& trial);
    void setNotice(const QString& text);

    void exportSelected();
    void exportAll();
    void deleteSelected();
    void deleteAll();

    TrialsModel* model() const { return model_; }
    PairsTab* pairsTab() const { return pairsTab_; }
    KeyboardTab* keyboardTab() const { return keyboardTab_; }

    // Which trials the figures per key and per pair are made from.
    enum Period { Selection, Week, Month, All };
    void setPeriod(Period period);
    // Whether those figures are being built now.
    bool keyStatsPending() const;

signals:
    // A practice button of the keyboard or pairs tab: a PracticeKind.
    void practiceRequested(int kind);

private:
    void selectionChanged();
    std::vector<qint64> selectedIds() const;
    void exportTrials(std::vector<qint64> ids);
    void showCount();
    void keyStatsOutdated();
    void refreshKeyStats();

    TrialStore& store_;
    TrialsModel* model_;
    QTableView* table_;
    QTabWidget* tabs_;
    ProgressChart* progress_;
    RhythmChart* rhythm_;
    QPushButton* exportSelected_;
    QPushButton* exportAll_;
    QPushButton* deleteSelected_;
    QPushButton* deleteAll_;
    QLabel* status_;
    PairsTab* pairsTab_;
    KeyboardTab* keyboardTab_;
    KeyStatsJob* keyStats_;
    QComboBox* periods_[2];
    bool keyStatsOutdated_ = true;
    QString notice_;
};

}  // namespace tastoro
