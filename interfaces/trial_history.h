// The trial history as the program sees it. The history itself (Qt SQL,
// Qt Charts and its window) lives in a module that the program loads on
// first use, so start-up never pays for it; this header is all the program
// and the module share. Tests hand the window a history of their own.
#pragma once

#include "trial_record.h"

#include <QString>
#include <QtPlugin>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QObject;
class QWidget;

namespace tastoro {

// What the history window's practice buttons ask the main window for.
// The typist's own tempo over the last 30 days: the median of their clean
// intervals (the pairs tab's M) and how many clean intervals it counts.
struct TypistTempo {
    double medianMs = NAN;
    std::int64_t cleanIntervals = 0;
};

enum class PracticeKind : int {
    WeakPairs = 0,   // a line of words for the weakest pairs
    OwnText = 1,     // the next passage of the typist's own text
    ChooseText = 2,  // choose the own text first
};

// A keyboard profile of the history: every trial belongs to one.
struct ProfileInfo {
    std::int64_t id = 0;
    QString name;
    std::int64_t trials = 0;
};

// How an addition, a renaming or a deletion of a profile ended.
enum class ProfileEdit : int {
    Done = 0,
    EmptyName = 1,    // nothing left of the name once trimmed
    NameTaken = 2,    // another profile has it
    NotFound = 3,     // the profile (or the one to move the trials to) is gone
    LastProfile = 4,  // the only profile cannot be deleted
    Failed = 5,       // the file could not be changed; `detail` says why
};

struct ProfileEditResult {
    ProfileEdit outcome = ProfileEdit::Failed;
    std::int64_t id = 0;  // the profile added, renamed or deleted
    QString detail;
};

// Who hears what the history has to tell, on the program's main thread.
class TrialHistoryListener {
public:
    virtual ~TrialHistoryListener() = default;
    // A short sentence for the user, and on a line of its own, when there
    // are any, the database's words; once per kind of fault.
    virtual void notice(const QString& text) = 0;
    // A practice button of the history window.
    virtual void practiceRequested(PracticeKind kind) = 0;
    // "Тренировать выбранное" on the pairs or keyboard tab: a pair (two
    // characters) or a key (one) to drill. Ignored by default.
    virtual void drillRequested(const std::u32string& chosen) { (void)chosen; }
    // The rhythm tab's "Ритм-тренер" box, checked or cleared by the typist:
    // the main window switches its coach to match. Only a window with a
    // coach needs to hear it.
    virtual void coachSwitchRequested(bool /*on*/) {}
};

class TrialHistory {
public:
    using PairsReply = std::function<void(std::vector<std::u32string>)>;
    // Nothing when the file could not be read.
    using ProfilesReply = std::function<void(std::optional<std::vector<ProfileInfo>>)>;
    using ProfileEditReply = std::function<void(ProfileEditResult)>;
    using StepsReply = std::function<void(std::vector<std::int64_t>)>;
    using TempoReply = std::function<void(TypistTempo)>;

    virtual ~TrialHistory() = default;

    // Keeps a finished trial. The window calls it once the results are on
    // screen; a trial that cannot be written yet waits in the store.
    virtual void record(TrialRecord trial) = 0;
    // Opens the one history window, or brings it to the front.
    virtual void openWindow(QWidget* owner) = 0;
    // The same, showing the rhythm of `trial` (which may not be kept).
    virtual void showRhythm(const TrialRecord& trial, QWidget* owner) = 0;

    // Asks for the weakest pairs with enough data over the last 30 days,
    // weakest first, at most `count`; each is two characters, a space
    // standing for a word boundary. Fewer (or none) when there is too little
    // history. They are read beside the window: `done` runs later on the
    // main thread, and only while `context` still exists.
    virtual void weakestPairs(int count, QObject* context, PairsReply done) = 0;
    // The typist's tempo over the last 30 days, read as the weakest pairs
    // are; nothing counted when there is no history.
    virtual void typistTempo(QObject* context, TempoReply done) = 0;
    // Whether the main window's rhythm coach is on, for the rhythm tab's box
    // to show. Loads nothing: a history not yet loaded shows it when it is.
    virtual void setCoachOn(bool on) = 0;

    // The profile whose trials the figures above and the history window
    // use by default. It need not be loaded for this: the history keeps the
    // id until it is.
    virtual void setCurrentProfile(std::int64_t id) = 0;
    // The profiles, by id. Every answer below, like the pairs', comes later
    // on the main thread and only while `context` still exists.
    virtual void profiles(QObject* context, ProfilesReply done) = 0;
    virtual void addProfile(const QString& name, QObject* context, ProfileEditReply done) = 0;
    virtual void renameProfile(std::int64_t id, const QString& name, QObject* context, ProfileEditReply done) = 0;
    // Deletes the profile with its trials, or moves them to `moveTo` first.
    virtual void deleteProfile(std::int64_t id, std::optional<std::int64_t> moveTo, QObject* context,
                               ProfileEditReply done)
        = 0;
    // The keyboard's timing steps of the profile's trials of the last
    // `days`, the newest first.
    virtual void recentSteps(std::int64_t profile, int days, QObject* context, StepsReply done) = 0;

    // Who is told; none: no one. The listener outlives the history, or is
    // replaced before it goes.
    virtual void setListener(TrialHistoryListener* listener) = 0;
};

// What the history module exports: its plug-in instance makes the history.
class TrialHistoryFactory {
public:
    virtual ~TrialHistoryFactory() = default;
    // A history keeping its file in `folder`, owned by the caller.
    virtual TrialHistory* createHistory(const QString& folder) = 0;
};

}  // namespace tastoro

// The version in the id changes whenever either class above does: the
// program refuses a module built against another version of them.
#define TASTORO_TRIAL_HISTORY_IID "org.tastoro.Tastoro.TrialHistoryFactory/5"
Q_DECLARE_INTERFACE(tastoro::TrialHistoryFactory, TASTORO_TRIAL_HISTORY_IID)
