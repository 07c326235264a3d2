// The history window: the progress chart, the list of kept trials and the
// rhythm of the selected one, with export to CSV and deletion.
//
// The window never reads the file itself: the list, a trial's rhythm and
// deletions go through the history service to the store's thread, and an
// export runs on a thread of its own; long work shows its progress in a
// dialog that can cancel it, while the main window goes on answering.
#pragma once

#include "trial_summary.h"

#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTableView;
class QTabWidget;
class QThread;

namespace tastoro {

class HistoryService;
class TrialsModel;
class ProgressChart;
class RhythmChart;
class PairsTab;
class KeyboardTab;
class KeyStatsJob;
struct TaskProgress;

class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    // The size the window opens at where the screen has room for it.
    static constexpr QSize preferredSize{1180, 640};

    explicit HistoryWindow(HistoryService& service, QWidget* parent = nullptr);
    // Stops an export still running.
    ~HistoryWindow() override;

    // Questions the window asks; tests answer them without dialogs.
    std::function<bool(QWidget* parent, const QString& question)> confirm;
    std::function<QString(QWidget* parent, const QString& suggestedPath)> chooseExportFile;
    // How long an export or a deletion runs before its progress shows.
    int progressAfterMs = 250;

    // Reads the list again, beside the window.
    void reload();
    // Trials kept since, each added as a row.
    void addTrials(const std::vector<TrialSummary>& trials);
    // Shows the rhythm of a trial that may not be kept (the one on screen).
    void showRhythm(const TrialRecord& trial);
    void setNotice(const QString& text);
    // Sizes and places the window within the available area of the
    // screen `owner` is on, its frame counted as the owner's.
    void placeOnScreen(QWidget* owner);

    void exportSelected();
    void exportAll();
    void deleteSelected();
    void deleteAll();

    TrialsModel* model() const { return model_; }
    // Whether the list is being read, or an export or a deletion runs.
    bool busy() const { return loading_ || task_ != nullptr; }
    PairsTab* pairsTab() const { return pairsTab_; }
    KeyboardTab* keyboardTab() const { return keyboardTab_; }

    // Which trials the figures per key and per pair are made from.
    enum Period { Selection, Week, Month, All };
    void setPeriod(Period period);
    // Whether those figures are being built now.
    bool keyStatsPending() const;
    // Whether the window says so: the figures on screen are greyed and
    // "Считается…" shows beside the period.
    bool countingShown() const;

protected:
    void showEvent(QShowEvent* event) override;

signals:
    // A practice button of the keyboard or pairs tab: a PracticeKind.
    void practiceRequested(int kind);

private:
    void buildLayout();
    void fitColumns();
    void shareWidth();
    void setTrials(std::vector<TrialSummary> trials);
    void selectionChanged();
    void updateControls();
    void showSelectedRhythm();
    std::vector<qint64> selectedIds() const;
    void exportTrials(std::optional<std::vector<qint64>> ids);
    void removeTrials(std::optional<std::vector<qint64>> ids);
    QProgressDialog* startTask(const QString& label, const std::shared_ptr<TaskProgress>& progress);
    void endTask();
    void showCount();
    void keyStatsOutdated();
    void refreshKeyStats();
    void showCounting(bool counting);
    bool figuresTabShown() const;

    HistoryService& service_;
    TrialsModel* model_;
    QTableView* table_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QSplitter* splitter_ = nullptr;
    bool columnsFitted_ = false;
    bool widthShared_ = false;
    bool splitterMoved_ = false;
    // The list's columns as fitted, before the last one stretches.
    int listWidth_ = 0;
    ProgressChart* progress_ = nullptr;
    RhythmChart* rhythm_ = nullptr;
    QPushButton* exportSelected_ = nullptr;
    QPushButton* exportAll_ = nullptr;
    QPushButton* deleteSelected_ = nullptr;
    QPushButton* deleteAll_ = nullptr;
    QLabel* status_ = nullptr;
    PairsTab* pairsTab_ = nullptr;
    KeyboardTab* keyboardTab_ = nullptr;
    KeyStatsJob* keyStats_ = nullptr;
    // One choice of trials for both the keyboard and the pairs tab, above
    // them, with the sign that their figures are being counted.
    QComboBox* period_ = nullptr;
    QLabel* counting_ = nullptr;
    bool keyStatsOutdated_ = true;
    QString notice_;
    bool loading_ = false;
    bool settingRows_ = false;
    // The trial of the main window shown by showRhythm, kept until another
    // is chosen in the list.
    bool rhythmPinned_ = false;
    qint64 rhythmId_ = 0;
    QPointer<QProgressDialog> task_;
    std::shared_ptr<TaskProgress> taskProgress_;
    QThread* exportThread_ = nullptr;
};

}  // namespace tastoro
