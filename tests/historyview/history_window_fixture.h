// The history window's tests: trials kept in a data folder of the test's
// own, and the window opened on them from a main window, as the user opens
// it.
#pragma once

#include "form_fixture.h"

#include "history_window.h"
#include "trial_store.h"
#include "trials_model.h"
#include "windowed_history.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace tastoro::testing {

// A trial of `line` finished on day `day` of November 2026, its intervals
// `step`, `step` + 10 and `step` + 20 ms in turn.
inline TrialRecord trialOf(const QString& line, std::int64_t step, int day)
{
    TrialRecord r;
    r.finishedUtc = QStringLiteral("2026-11-%1T10:00:00.000Z").arg(day, 2, 10, QLatin1Char('0')).toStdString();
    const QList<uint> chars = line.toUcs4();
    r.line.assign(chars.begin(), chars.end());
    for (std::size_t k = 1; k < r.line.size(); ++k)
        r.intervalsMs.push_back(step + static_cast<std::int64_t>(k % 3) * 10);
    return r;
}

// Keeps the trials in the history of `folder`; its file's path, or nothing
// when they could not be kept.
inline QString keepTrials(const QString& folder, const std::vector<TrialRecord>& trials)
{
    TrialStore store(folder);
    for (const TrialRecord& t : trials)
        store.enqueue(t);
    return store.retry() ? store.path() : QString();
}

class HistoryWindowFixture {
protected:
    void openMainWindow()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        folder_ = dir_->filePath(QStringLiteral("tastoro"));
        history_ = std::make_shared<WindowedHistory>(folder_);
        h_ = std::make_unique<FormHarness>(history_);
    }

    void closeMainWindow()
    {
        h_.reset();
        history_.reset();
        dir_.reset();
    }

    // The window on these trials, once it lists them all.
    HistoryWindow* openOn(const std::vector<TrialRecord>& trials)
    {
        if (keepTrials(folder_, trials).isEmpty())
            return nullptr;
        HistoryWindow* window = history_->showWindow(h_->form.get());
        if (!QTest::qWaitFor([&] { return !window->busy() && window->model()->rowCount() == int(trials.size()); }))
            return nullptr;
        return window;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QString folder_;
    std::shared_ptr<WindowedHistory> history_;
    std::unique_ptr<FormHarness> h_;
};

}  // namespace tastoro::testing
