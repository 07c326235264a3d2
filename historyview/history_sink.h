// What the main window needs of the trial history. The window holds one
// through FormServices; the program's is loaded on first use (the history
// module), tests hand in their own.
#pragma once

#include "trial_record.h"

#include <QString>

#include <functional>

class QWidget;

namespace tastoro {

class HistorySink {
public:
    virtual ~HistorySink() = default;

    // Keeps a finished trial; writing waits until the results are on screen.
    virtual void record(TrialRecord trial) = 0;
    // Opens the one history window, or brings it to the front.
    virtual void openWindow(QWidget* owner) = 0;
    // The same, showing the rhythm of `trial` (which may not be kept).
    virtual void showRhythm(const TrialRecord& trial, QWidget* owner) = 0;

    // Told a short sentence for the user, once per kind of fault.
    std::function<void(const QString&)> onNotice;
};

}  // namespace tastoro
