// The trial history as the program sees it. The history itself (Qt SQL,
// Qt Charts and its window) lives in a module that the program loads on
// first use, so start-up never pays for it; this header is all the program
// and the module share. Tests hand the window a history of their own.
#pragma once

#include "trial_record.h"

#include <QtPlugin>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QObject;
class QString;
class QWidget;

namespace tastoro {

class TrialHistory {
public:
    virtual ~TrialHistory() = default;

    // Keeps a finished trial. The window calls it once the results are on
    // screen; a trial that cannot be written yet waits in the store.
    virtual void record(TrialRecord trial) = 0;
    // Opens the one history window, or brings it to the front.
    virtual void openWindow(QWidget* owner) = 0;
    // The same, showing the rhythm of `trial` (which may not be kept).
    virtual void showRhythm(const TrialRecord& trial, QWidget* owner) = 0;

    // The weakest pairs with enough data over the last 30 days, weakest
    // first, at most `count`; each is two characters, a space standing for a
    // word boundary. Fewer (or none) when there is too little history.
    virtual std::vector<std::u32string> weakestPairs(int count) = 0;

    // The object behind the history. It sends notice(QString), a short
    // sentence for the user, once per kind of fault, and
    // practiceRequested(int), a PracticeKind asked for by a button of the
    // history window. The signals are declared by the module's own class, so
    // they are connected by their signatures.
    virtual QObject* object() = 0;
};

// What the history window's practice buttons ask the main window for.
enum class PracticeKind : int {
    WeakPairs = 0,   // a line of words for the weakest pairs
    OwnText = 1,     // the next passage of the typist's own text
    ChooseText = 2,  // choose the own text first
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
#define TASTORO_TRIAL_HISTORY_IID "org.tastoro.Tastoro.TrialHistoryFactory/3"
Q_DECLARE_INTERFACE(tastoro::TrialHistoryFactory, TASTORO_TRIAL_HISTORY_IID)
