// The history window: the progress chart, the list of kept trials and the
// rhythm of the selected one, with export to CSV and deletion.
//
// The window never touches the file: it asks for the list, a trial's
// rhythm, the figures, a deletion or an export by its signals, each with
// what to do with the answer, and whoever made it (windowed_history.h) has
// the history service answer beside the window. Long work shows its progress
// in a dialog that can cancel it, while the main window goes on answering.
#pragma once

#include "history_service.h"

#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTableView;
class QTabWidget;

namespace tastoro {

class TrialsModel;
class ProgressChart;
class RhythmChart;
class PairsTab;
class KeyboardTab;
class DaysTab;

// The dialog that asks which profile imported trials go to: one of those
// offered or typed anew, or, when the file keeps several (`sourceProfiles`),
// each into the profile of its name in the file.
ImportProfiles askImportProfile(QWidget* parent, const QStringList& offered, const QStringList& sourceProfiles);

class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    // The size the window opens at where the screen has room for it: tall
    // enough for the profile's row above the list and both rows of buttons
    // below it without scrolling.
    static constexpr QSize preferredSize{1390, 670};

    explicit HistoryWindow(QWidget* parent = nullptr);
    // Stops an export still running.
    ~HistoryWindow() override;

    // Questions the window asks; tests answer them without dialogs.
    std::function<bool(QWidget* parent, const QString& question)> confirm;
    std::function<QString(QWidget* parent, const QString& suggestedPath)> chooseExportFile;
    // The daily goal in minutes, 0 for none: the main window's setting.
    std::function<int()> dailyGoal;
    // The file to import (empty: none), and where to write the copy.
    std::function<QString(QWidget* parent, const QString& folder)> chooseImportFile;
    std::function<QString(QWidget* parent, const QString& suggestedPath)> chooseCopyFile;
    // The profile the imported trials go to, among those offered (the
    // file's first, then this history's) or typed anew, or the file's own
    // profiles; none when the user changes their mind.
    std::function<ImportProfiles(QWidget* parent, const QStringList& offered)> chooseImportProfile;
    // How long an export or a deletion runs before its progress shows.
    int progressAfterMs = 250;

    // Reads the list again, beside the window.
    void reload();
    // Trials kept since, each added as a row.
    void addTrials(const std::vector<TrialSummary>& trials);
    // Shows the rhythm of a trial that may not be kept (the one on screen).
    void showRhythm(const TrialRecord& trial);
    // The rhythm tab's box follows the main window's coach; no signal.
    void setCoachOn(bool on);
    void setNotice(const QString& text);
    // Sizes and places the window within the available area of the
    // screen `owner` is on, its frame counted as the owner's.
    void placeOnScreen(QWidget* owner);

    void exportSelected();
    void exportAll();
    void deleteSelected();
    void deleteAll();
    // "Импорт истории…" and "Сохранить копию истории…".
    void importHistory();
    void saveCopy();

    TrialsModel* model() const { return model_; }
    // Whether the list is being read, or an export or a deletion runs.
    bool busy() const { return loading_ || task_ != nullptr; }
    PairsTab* pairsTab() const { return pairsTab_; }
    KeyboardTab* keyboardTab() const { return keyboardTab_; }
    DaysTab* daysTab() const { return daysTab_; }
    // Whether the days tab waits for its figures.
    bool daysPending() const { return daysOutdated_ || daysRunning_ > 0; }

    // Whose trials the list, the charts and the figures are of: a keyboard
    // profile's, or everyone's (none). Until the list of profiles comes,
    // the choice is kept and shown by its id.
    ProfileFilter shownProfile() const { return shownProfile_; }
    void showProfile(ProfileFilter profile);
    // Reads the profiles for the choice again.
    void reloadProfiles();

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
    // A practice button of the keyboard or pairs tab.
    void practiceRequested(PracticeKind kind);
    // "Тренировать выбранное" on either tab: the chosen pair or key.
    void drillRequested(const std::u32string& chosen);
    // The rhythm tab's "Ритм-тренер" box, changed by the typist.
    void coachSwitched(bool on);
    // What the window needs from the history; each answer is handed to
    // `done` on this thread, and only while the window exists.
    void listWanted(SummariesReply done);
    void profilesWanted(ProfileListReply done);
    void trialWanted(qint64 id, TrialReply done);
    void keyStatsWanted(KeptTrialsChoice choice, KeyStatsReply done);
    void practiceDaysWanted(PracticeDaysReply done);
    void removeWanted(TrialIds ids, std::shared_ptr<TaskProgress> progress, RemoveReply done);
    void exportWanted(TrialIds ids, QString csvPath, std::shared_ptr<TaskProgress> progress, ExportReply done);
    void importChoicesWanted(QString sourcePath, ImportChoicesReply done);
    void importWanted(QString sourcePath, ImportProfiles into, std::shared_ptr<TaskProgress> progress,
                      ImportReply done);
    void copyWanted(QString copyPath, CopyReply done);

private:
    void buildLayout();
    void fitColumns();
    void fitOnBeatColumn();
    void shareWidth();
    void setTrials(std::vector<TrialSummary> trials);
    struct ListShown;
    void showList(ListShown&& list);
    void selectionChanged();
    void updateControls();
    void showSelectedRhythm();
    std::vector<qint64> selectedIds() const;
    void exportTrials(TrialIds ids);
    void exported(const QString& path, const ExportOutcome& outcome);
    void removeTrials(TrialIds ids);
    void importInto(const QString& path, const ImportProfiles& into);
    QProgressDialog* startTask(const QString& label, const std::shared_ptr<TaskProgress>& progress);
    void endTask();
    void showCount();
    void setProfiles(const std::vector<Profile>& profiles);
    // The trials a whole-list export or deletion takes: all, or the shown profile's.
    TrialIds listedIds() const;
    void keyStatsOutdated();
    void refreshKeyStats();
    void showCounting(bool counting);
    void daysOutdated();
    void refreshDays();
    bool figuresTabShown() const;

    TrialsModel* model_;
    QTableView* table_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QSplitter* splitter_ = nullptr;
    bool columnsFitted_ = false;
    bool widthShared_ = false;
    bool splitterMoved_ = false;
    // The list's columns as fitted, before the last one stretches.
    int listWidth_ = 0;
    bool onBeatFitted_ = false;
    ProgressChart* progress_ = nullptr;
    RhythmChart* rhythm_ = nullptr;
    QCheckBox* coach_ = nullptr;
    QPushButton* exportSelected_ = nullptr;
    QPushButton* exportAll_ = nullptr;
    QPushButton* deleteSelected_ = nullptr;
    QPushButton* deleteAll_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* copy_ = nullptr;
    QLabel* status_ = nullptr;
    PairsTab* pairsTab_ = nullptr;
    KeyboardTab* keyboardTab_ = nullptr;
    DaysTab* daysTab_ = nullptr;
    bool daysOutdated_ = true;
    int daysAsked_ = 0;
    int daysRunning_ = 0;
    // Figures asked for and not yet come; only the last asked are shown.
    int keyStatsAsked_ = 0;
    int keyStatsRunning_ = 0;
    // One choice of trials for both the keyboard and the pairs tab, above
    // them, with the sign that their figures are being counted.
    QComboBox* period_ = nullptr;
    QComboBox* profile_ = nullptr;
    ProfileFilter shownProfile_;
    QLabel* counting_ = nullptr;
    bool keyStatsOutdated_ = true;
    QString notice_;
    // The profiles of the file being imported, for the profile dialog.
    QStringList importSources_;
    bool loading_ = false;
    // Lists read, so that only the last one read is shown; trials kept
    // after it was read and before it is shown.
    int listsRead_ = 0;
    std::optional<std::vector<TrialSummary>> keptMeanwhile_;
    bool settingRows_ = false;
    // The trial of the main window shown by showRhythm, kept until another
    // is chosen in the list.
    bool rhythmPinned_ = false;
    qint64 rhythmId_ = 0;
    QPointer<QProgressDialog> task_;
    std::shared_ptr<TaskProgress> taskProgress_;
    bool exporting_ = false;
};

}  // namespace tastoro
