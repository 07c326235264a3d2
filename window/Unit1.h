// The main window: the reference line, the typing box, the interval table,
// the two statistics panels and the practice aids.
//
// A keystroke flows: Qt key event -> Edit2KeyFilter -> Edit2KeyDown /
// Edit2KeyPress / Edit2KeyUp -> the typing trial -> labels and table; a
// finished trial's record then goes to the history (trial_history.h).
#pragma once

#include "cover_strip.h"
#include "daily_goal.h"
#include "char_pool.h"
#include "random_line.h"
#include "reference_line_edit.h"
#include "typing_box.h"
#include "trial_history.h"
#include "typing_trial.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSettings;
class QPushButton;
class QSettings;
class QLineEdit;
class QUrl;

namespace tastoro {

class TXPPanel;
class TXPGroupBox;
class TXPButton;
class Edit2KeyFilter;
class LayoutHint;
class BoxNote;
class PracticeLines;
class TLinkLabel;
class RhythmCoach;

namespace owntext {
enum class TextError;
}

// What the window takes from the outside world; tests supply their own.
struct FormServices {
    std::function<ClockMs()> clock;            // monotonic milliseconds
    std::function<std::uint64_t()> seedClock;  // seeds the practice line
    std::unique_ptr<DrawSource> draws;
    std::function<bool(const QUrl&)> openUrl;
    std::shared_ptr<TrialHistory> history;  // none: trials are not kept
    // Word lines and the own text (practice_lines.h).
    std::unique_ptr<DrawSource> wordDraws;                   // none: a RandomDrawSource
    QString dictionaryFolder;                                // holds ru_RU.dic and en_US.dic
    QString dataFolder;                                      // keeps the own text; empty: it cannot be kept
    std::function<QString(QWidget* parent)> chooseTextFile;  // a path, or empty when cancelled
    // Keeps the daily goal and today's tally; none: kept in memory only.
    DailyGoal::OpenSettings settings;
    std::function<bool()> weakLineAsInText;  // none: plain weak-pair lines
    std::function<std::int64_t()> today;     // the local day's number; none: the system's
    // The beat's sound: played at a tempo (ms) and volume (0..1), or stopped
    // (no tempo). None: the coach is seen only.
    std::function<void(std::optional<int> tempoMs, double volume)> beatSound;
    // Where the beat's sound says, once, that it cannot be heard.
    std::function<void(std::function<void(const QString&)>)> beatNote;
    static FormServices system();
    // The beat's sound and note from the beat module at `modulePath`,
    // loaded when the beat first starts.
    void useBeatModule(const QString& modulePath);
};

class TForm1 : public QWidget, private TrialHistoryListener {
    Q_OBJECT
public:
    explicit TForm1(FormServices services = FormServices::system(), QWidget* parent = nullptr);
    ~TForm1() override;

    const TypingTrial& trial() const { return TypingTrial_; }
    const CoverStrip& strip() const { return strip_; }

    // The controls, under their designer names.
    TXPPanel* XPPanel1;
    QPlainTextEdit* Memo1;
    ReferenceLineEdit* Edit1;
    TypingBox* Edit2;
    TXPGroupBox* grbx1;
    QLabel *Label12, *Label13, *Label14, *Label15, *Label16, *Label17;
    QLabel *Label18, *Label11, *Label3, *Label10, *Label2, *Label1;
    QPlainTextEdit* Memo2;
    TXPButton* Button1;
    TXPButton* Button2;
    TXPGroupBox* grbx2;
    QLabel *Label4, *Label5, *Label6, *Label7, *Label8, *Label9;
    QLabel *Label19, *Label20, *Label21, *Label22, *Label23, *Label24;
    QPlainTextEdit* Memo3;
    TXPButton* XPButton1;
    TXPButton* XPButton2;
    TLinkLabel* Label25;
    QPushButton* Button3;
    QCheckBox* chbx1;
    QLineEdit* Edit3;
    QPushButton* Button4;
    QPushButton* Button5;

    void FormCreate();
    void Edit2KeyDown();
    // Whether the character may enter the typing box: false when the trial
    // refuses it. `eventTime` is the time stamp of the key event that
    // produced it, if the event has one, and `physicalKey` its scan code (0
    // when unknown).
    bool Edit2KeyPress(char32_t key, std::optional<std::uint32_t> eventTime = std::nullopt,
                       std::uint32_t physicalKey = 0);
    void Edit2KeyUp(std::uint32_t physicalKey = 0, std::optional<std::uint32_t> eventTime = std::nullopt);
    void Button1Click();
    void Button2Click();
    void XPButton2Click();
    void FormShow();
    void clr();
    void Label25Click();
    void Button3Click();
    void chbx1Click();
    void Button4Click();
    void Button5Click();
    void Edit1Change();
    // The history window, from Ctrl+H and from the interval table's menu.
    void FormHistoryShortcut();
    void Memo1ContextPopup(const QPoint& pos);
    void RhythmItemClick();
    // Practice lines from the table's menu, Ctrl+L and the history window
    // (Unit1Practice.cpp).
    void WeakLineItemClick();
    // "Тренировать выбранное": a line for the pair or key last chosen in the
    // history window, until the weak pairs are asked for again.
    void DrillItemClick();
    void OwnTextItemClick();
    void ChooseTextItemClick();
    // Asks first; then the own text's files are gone (Unit1Practice.cpp).
    void ForgetTextItemClick();
    // The rhythm coach on or off (Ctrl+B), and its tempo set by hand
    // (rhythm_coach_actions.cpp).
    void BeatActionToggle();
    void BeatTempoClick();
    // Made the first time the coach is switched on; null until then.
    RhythmCoach* coach() const { return coach_; }

    // The place for every action beyond the original controls: a panel of
    // buttons right of the interval table, each button an action of the
    // window with its own shortcut (training_actions.cpp).
    TXPGroupBox* grbxTraining = nullptr;
    // Today's minutes against the daily goal, at the panel's bottom, and
    // the dialog that sets the goal (Ctrl+G).
    QLabel* LabelDailyGoal = nullptr;
    void DailyGoalItemClick();

    // What the history tells the window: a note over it, and a practice
    // button of the history window.
    void HistoryNoticeShow(const QString& text);
    void HistoryPracticeRequest(PracticeKind kind);
    void HistoryDrillRequest(const std::u32string& chosen);

    // The keyboard profile new trials are kept in (Unit1Profiles.cpp): its
    // id and name come from the settings, so showing it never opens the
    // history; the dialog to choose, add, rename and delete does.
    void ProfileActionClick();
    std::int64_t profileId() const { return profileId_; }
    const QString& profileName() const { return profileName_; }
    void setCurrentProfile(std::int64_t id, const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void PracticeLineShow(const QString& line, const QString& note, const QString& source);
    void OwnTextRefused(owntext::TextError error);

private:
    void notice(const QString& text) override { HistoryNoticeShow(text); }
    void practiceRequested(PracticeKind kind) override { HistoryPracticeRequest(kind); }
    void drillRequested(const std::u32string& chosen) override { HistoryDrillRequest(chosen); }
    void coachSwitchRequested(bool on) override;
    void buildLayout();
    void buildStatisticsPanel(TXPGroupBox* panel, bool russian);
    void connectHandlers();
    void connectPractice();
    void addPracticeItems(QMenu* menu, QAction* before);
    void buildTrainingPlace();
    void RhythmActionClick();
    // A new line in the yellow box, to be typed from its start.
    void showNewLine(const QString& line, const char* source);
    void showResults(const TrialResults& results);
    // The statistics' value labels of both panels (Unit1Layout.cpp, beside
    // their table): the figures of `results`, or empty without them.
    void showFigures(const TrialResults* results);
    void keepTrial(TrialRecord trial);
    void placeStrip();
    void loadProfile();
    void showProfile();
    // After a kept trial: whether its keyboard seems another than the profile's.
    void checkKeyboardStep();
    StripGeometry measureStripGeometry() const;
    void buildCoachActions();
    void ensureCoach();
    void coachSound();
    void coachTrialEnded(TrialRecord& record);
    void coachStop(bool hideFigures);

    FormServices services_;
    TypingTrial TypingTrial_;
    CharPool CharPool_{};
    CoverStrip strip_;
    std::string decimalSeparator_;
    Edit2KeyFilter* keyFilter_ = nullptr;
    LayoutHint* layoutHint_ = nullptr;
    bool shownOnce_ = false;
    QAction* historyAction_ = nullptr;
    QAction* weakLineAction_ = nullptr;
    QAction* drillAction_ = nullptr;
    // The pair or key being drilled; empty: none chosen, or back to the weak
    // pairs.
    std::u32string drillChoice_;
    QAction* rhythmAction_ = nullptr;
    QAction* ownTextAction_ = nullptr;
    QAction* chooseTextAction_ = nullptr;
    QAction* forgetTextAction_ = nullptr;
    QAction* dailyGoalAction_ = nullptr;
    DailyGoal* dailyGoal_ = nullptr;
    QAction* profileAction_ = nullptr;
    std::int64_t profileId_ = 1;
    QString profileName_;
    BoxNote* profileNote_ = nullptr;
    // The change of step told last, so a note is not repeated after every trial.
    std::optional<std::pair<std::int64_t, std::int64_t>> stepTold_;
    QAction* beatAction_ = nullptr;
    QAction* beatTempoAction_ = nullptr;
    RhythmCoach* coach_ = nullptr;
    PracticeLines* practiceLines_ = nullptr;
    // Weak pairs asked of the history: only the last asked, still wanted,
    // make a line.
    int weakPairsAsked_ = 0;
    BoxNote* practiceNote_ = nullptr;
    // The trial whose results are on screen, as the history keeps it.
    std::optional<TrialRecord> shownTrial_;
    // Where the yellow box's line came from; empty once the user edits it.
    std::string lineSource_;
};

}  // namespace tastoro
